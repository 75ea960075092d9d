#pragma once
// Runs the gemspire executable as a person would from a shell, for the tests
// of what it writes and says and how it ends.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace gs::test {

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct RunResult {
  int status = -1;
  std::string out, err;
};

// `env` (assignments, or "env -u NAME ...") before the executable, `args`
// after it; standard output and error are kept in files under `scratch`.
inline RunResult RunGemspire(const std::string& env, const std::string& args, const std::string& scratch) {
  const std::string out = scratch + "/stdout.txt", err = scratch + "/stderr.txt";
  const std::string command = env + " '" GEMSPIRE_BINARY "' " + args + " >'" + out + "' 2>'" + err + "'";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(out), ReadAll(err)};
}

// `s` with each "D/" standing for the folder `d` (past each folder put in,
// as a folder's own name may end in "D").
inline std::string InFolder(std::string s, const std::string& d) {
  for (size_t at = 0; (at = s.find("D/", at)) != std::string::npos; at += d.size()) s.replace(at, 1, d);
  return s;
}

}  // namespace gs::test
