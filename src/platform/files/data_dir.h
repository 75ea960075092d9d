#pragma once
// Where the player's data lives: the preferences file and the analytics log.
// The folder is chosen once per process, first match wins:
//   1. the command-line option the app passes in (Use() before anything reads it),
//   2. the environment variable GEMSPIRE_DATA_DIR,
//   3. $XDG_DATA_HOME/gemspire (only an absolute XDG_DATA_HOME counts),
//   4. $HOME/.local/share/gemspire (the account's home from the password
//      database when HOME is unset).
// Empty values count as unset. An empty result means no folder could be found;
// the store and the services then keep their data in memory only.
#include <string>
#include <string_view>

namespace gs {

class DataDir {
 public:
  // The rule above as a pure function, so it can be checked case by case.
  // Null or empty arguments are unset.
  static std::string Resolve(std::string_view option, const char* envDataDir, const char* xdgDataHome,
                             const char* home);

  // The process's data folder, resolved from the real environment on first use.
  static const std::string& Path();
  // The folder the rule gives from the real environment alone, whatever
  // Use() chose: the player's own, which no run may write over.
  static std::string FromEnvironment();
  // Sets the folder outright (the command-line option, or a test's fresh
  // folder); later calls to Path() return it.
  static void Use(std::string folder);
  // Whether Path() is a folder someone named (Use() or GEMSPIRE_DATA_DIR)
  // rather than the player's usual one: a run checks a named folder before it
  // starts and refuses one it cannot use, where it plays on without saving in
  // the usual one.
  static bool Named();

  // Creates the folder and its parents if missing; false when it cannot.
  static bool Ensure(const std::string& folder);
};

}  // namespace gs
