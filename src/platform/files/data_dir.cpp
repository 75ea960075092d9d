/*
 * Keeps one data folder, with a flag for whether it was named, in function-local statics. Path()
 * fills both on first use; Use() overwrites both even after that, and references Path() returned
 * earlier then show the new folder.
 */
#include "platform/files/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

namespace gs {

namespace {

bool Set(const char* s) { return s && *s; }

std::optional<std::string>& Chosen() {
  static std::optional<std::string> chosen;
  return chosen;
}

bool& ChosenByName() {
  static bool named = false;
  return named;
}

const char* HomeFromPasswd() {
  // Static, so the returned pointer outlives the call; a failed lookup leaves it empty and is
  // tried again next time.
  static std::string home;
  if (!home.empty()) return home.c_str();
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(static_cast<size_t>(size > 0 ? size : 16384));
  passwd pw{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buffer.data(), buffer.size(), &result) == 0 && result && Set(result->pw_dir))
    home = result->pw_dir;
  return home.empty() ? nullptr : home.c_str();
}

}  // namespace

std::string DataDir::Resolve(std::string_view option, const char* envDataDir, const char* xdgDataHome,
                             const char* home) {
  if (!option.empty()) return std::string(option);
  if (Set(envDataDir)) return envDataDir;
  // The XDG rules say a relative path in these variables is invalid and ignored.
  if (Set(xdgDataHome) && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/gemspire";
  if (Set(home)) return std::string(home) + "/.local/share/gemspire";
  return {};
}

std::string DataDir::FromEnvironment() {
  const char* home = std::getenv("HOME");
  if (!Set(home)) home = HomeFromPasswd();
  return Resolve({}, std::getenv("GEMSPIRE_DATA_DIR"), std::getenv("XDG_DATA_HOME"), home);
}

const std::string& DataDir::Path() {
  std::optional<std::string>& chosen = Chosen();
  // An empty result is stored too, so the environment is not searched again.
  if (!chosen) {
    chosen = FromEnvironment();
    ChosenByName() = Set(std::getenv("GEMSPIRE_DATA_DIR"));
  }
  return *chosen;
}

void DataDir::Use(std::string folder) {
  Chosen() = std::move(folder);
  ChosenByName() = true;
}

bool DataDir::Named() {
  // Path() must run first: it sets the flag when the folder comes from the environment.
  Path();
  return ChosenByName();
}

bool DataDir::Ensure(const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Asked separately because create_directories also returns false for a folder that already
  // exists.
  return std::filesystem::is_directory(folder, ec);
}

}  // namespace gs
