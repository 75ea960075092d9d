#pragma once
// Child processes for the balancing report: copies of this executable that
// play slices of a report and print their runs' rows, and the plot script.
// A child's standard output can be read line by line; its standard error is
// the parent's. POSIX only: the browser build has no processes.
#include <memory>
#include <string>
#include <vector>

namespace gs {

class ChildProcess {
 public:
  enum class Output {
    kInherit,  // the child writes where this process does
    kRead,     // its standard output comes to ReadLines()
    kQuiet,    // both its streams are dropped
  };
  // Starts `program` (searched on PATH when it holds no slash) with `args`.
  // Null, with the reason in `error`, when it cannot be started.
  static std::unique_ptr<ChildProcess> Start(const std::string& program, const std::vector<std::string>& args,
                                             Output output, std::string& error);
  ~ChildProcess();  // stops a child still running and waits for it

  // Waits until some of `children` have output or have closed it; appends each
  // one's complete new lines to `lines[i]`, and sets `open[i]` false at the
  // end of its output.
  static void ReadLines(const std::vector<ChildProcess*>& children, std::vector<std::vector<std::string>>& lines,
                        std::vector<bool>& open);
  // Waits for the child to end: its exit status, or 128 + the signal that
  // ended it, or 127 when the program could not be run.
  int Wait();

  // The path of the running executable, for starting copies of it.
  static std::string SelfPath(const std::string& argv0);

 private:
  int pid_ = -1;
  int out_ = -1;
  std::string pending_;  // a line read in part
  bool waited_ = false;
  int status_ = 0;
};

}  // namespace gs
