/*
 * Creates a uniquely named temporary folder and removes it with its object.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace gs::test {
TempDir::TempDir() {
  std::string base = std::filesystem::temp_directory_path().string() + "/gemspire-test-XXXXXX";
  // mkdtemp replaces the X's in place.
  if (!mkdtemp(base.data())) throw std::runtime_error("mkdtemp failed");
  path_ = base;
}
TempDir::~TempDir() {
  // With an error code, a failed removal does not throw.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}
}  // namespace gs::test
