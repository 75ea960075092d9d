/*
 * Starts programs with posix_spawnp and collects their output and exit status. Start() leaves the
 * read end of a pipe in the object when output is wanted, ReadLines() polls those pipes together
 * and closes each at its end, and Wait() reaps the process once and remembers the status. The
 * destructor ends whatever is still running. Without processes to start, the Emscripten variants
 * only report failure or nothing to read.
 */
#include "app/child_process.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

extern char** environ;
#endif

namespace gs {

#ifdef __EMSCRIPTEN__

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::string&, const std::vector<std::string>&, Output,
                                                  std::string& error) {
  error = "this build cannot start processes";
  return nullptr;
}
ChildProcess::~ChildProcess() = default;
void ChildProcess::ReadLines(const std::vector<ChildProcess*>&, std::vector<std::vector<std::string>>&,
                             std::vector<bool>& open) {
  // Marks every output as ended, so a loop that reads until all are closed stops at once.
  open.assign(open.size(), false);
}
int ChildProcess::Wait() { return 127; }
std::string ChildProcess::SelfPath(const std::string& argv0) { return argv0; }

#else

std::unique_ptr<ChildProcess> ChildProcess::Start(const std::string& program, const std::vector<std::string>& args,
                                                  Output output, std::string& error) {
  const bool readOutput = output == Output::kRead;
  int pipeFds[2] = {-1, -1};
  // Close-on-exec keeps both ends out of started programs; the copy dup2 makes on the child's
  // standard output lacks the flag and survives.
  if (readOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (readOutput) posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  if (output == Output::kQuiet) {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // File actions run in the order added, so standard output is already /dev/null when it is
    // copied here.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  }
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While this process held the write end, reading would never reach the end of output.
  if (readOutput) ::close(pipeFds[1]);
  // posix_spawnp returns the error number itself, which is why errno is not used below.
  if (failed != 0) {
    if (readOutput) ::close(pipeFds[0]);
    error = "cannot start " + program + ": " + std::strerror(failed);
    return nullptr;
  }
  auto child = std::unique_ptr<ChildProcess>(new ChildProcess());
  child->pid_ = pid;
  child->out_ = readOutput ? pipeFds[0] : -1;
  return child;
}

ChildProcess::~ChildProcess() {
  // Closed before the wait, so a child blocked on a full pipe is not left waiting for a reader.
  if (out_ >= 0) ::close(out_);
  if (pid_ > 0 && !waited_) {
    ::kill(pid_, SIGTERM);
    Wait();
  }
}

void ChildProcess::ReadLines(const std::vector<ChildProcess*>& children, std::vector<std::vector<std::string>>& lines,
                             std::vector<bool>& open) {
  std::vector<pollfd> fds;
  // Maps a place in `fds` back to its child: with only children 0 and 2 open it holds 0, 2, so
  // fds[1] belongs to child 2.
  std::vector<size_t> which;
  for (size_t i = 0; i < children.size(); ++i)
    if (open[i] && children[i]->out_ >= 0) {
      fds.push_back({children[i]->out_, POLLIN, 0});
      which.push_back(i);
    } else {
      open[i] = false;
    }
  if (fds.empty()) return;
  if (::poll(fds.data(), fds.size(), -1) < 0) return;  // interrupted: the caller asks again
  char buffer[65536];
  for (size_t k = 0; k < fds.size(); ++k) {
    if (fds[k].revents == 0) continue;
    ChildProcess& c = *children[which[k]];
    const ssize_t n = ::read(c.out_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A last line without a newline is still handed over.
      if (!c.pending_.empty()) lines[which[k]].push_back(std::move(c.pending_));
      c.pending_.clear();
      ::close(c.out_);
      c.out_ = -1;
      open[which[k]] = false;
      continue;
    }
    c.pending_.append(buffer, static_cast<size_t>(n));
    size_t start = 0;
    // With "ab\ncd\ne" pending, "ab" and "cd" are handed over, `start` ends at 6 and "e" stays for
    // the next read.
    for (size_t nl; (nl = c.pending_.find('\n', start)) != std::string::npos; start = nl + 1)
      lines[which[k]].push_back(c.pending_.substr(start, nl - start));
    c.pending_.erase(0, start);
  }
}

int ChildProcess::Wait() {
  // A reaped process cannot be waited for again, so later calls, the destructor's included, get
  // the stored status.
  if (waited_) return status_;
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0)
    if (errno != EINTR) {
      status_ = 127;
      waited_ = true;
      return status_;
    }
  waited_ = true;
  // A child ended by SIGTERM (15) gives 143.
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : 1;
  return status_;
}

std::string ChildProcess::SelfPath(const std::string& argv0) {
  char path[PATH_MAX];
  // readlink adds no terminating null, so the string is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) return std::string(path, static_cast<size_t>(n));
  return argv0;
}

#endif

}  // namespace gs
