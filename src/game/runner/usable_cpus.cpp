/*
 * Works out a CPU count from the scheduler's affinity mask, then caps it by the tightest
 * control-group quota. Count takes the mask first, or the hardware's thread count when that gives
 * nothing, and passes the process's group list to Quota. Quota tries each candidate folder and its
 * parents. Throughout, 0 means "no limit known", so unreadable files simply drop out.
 */
#include "game/runner/usable_cpus.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace gs {

namespace {

std::string ReadSmall(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return in ? s.str() : std::string();
}

// The group's own folder and those above it, up to the root: each may limit.
std::vector<std::string> GroupAndParents(const std::string& mount, std::string path) {
  std::vector<std::string> out;
  while (!path.empty() && path.back() == '/') path.pop_back();
  // "/a/b" gives mount/a/b, mount/a and mount; the empty path is pushed before the loop ends, so
  // the root is included.
  while (true) {
    out.push_back(mount + path);
    if (path.empty()) break;
    path.erase(path.rfind('/'));
  }
  return out;
}

// cgroup v2: "max 100000" or "350000 100000".
double QuotaV2(const std::string& folder) {
  std::istringstream in(ReadSmall(folder + "/cpu.max"));
  std::string quota;
  double period = 0;
  // A missing file leaves the stream empty, so extraction fails and it counts as unlimited.
  if (!(in >> quota >> period) || quota == "max" || period <= 0) return 0;
  const double q = std::atof(quota.c_str());
  return q > 0 ? q / period : 0;
}

// cgroup v1: -1 in cpu.cfs_quota_us when unlimited.
double QuotaV1(const std::string& folder) {
  const double quota = std::atof(ReadSmall(folder + "/cpu.cfs_quota_us").c_str());
  const double period = std::atof(ReadSmall(folder + "/cpu.cfs_period_us").c_str());
  return quota > 0 && period > 0 ? quota / period : 0;
}

}  // namespace

double UsableCpus::Quota(const std::string& procCgroup, const std::string& root) {
  double least = 0;
  auto take = [&least](double q) {
    // 0 marks "none yet", so it must not take part in the comparison as a smallest value.
    if (q > 0 && (least == 0 || q < least)) least = q;
  };
  std::istringstream lines(procCgroup);
  for (std::string line; std::getline(lines, line);) {
    // "hierarchy:controllers:path"; the unified (v2) hierarchy is "0::path".
    const size_t a = line.find(':'), b = a == std::string::npos ? a : line.find(':', a + 1);
    if (b == std::string::npos) continue;
    const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
    if (controllers.empty()) {
      // Mounted at the root alone, or beside the v1 hierarchies as "unified".
      for (const char* mount : {"", "/unified"})
        for (const std::string& folder : GroupAndParents(root + mount, path)) take(QuotaV2(folder));
      continue;
    }
    std::istringstream names(controllers);
    bool cpu = false;
    // Whole names are compared, so "cpuset" or "cpuacct" alone does not match.
    for (std::string name; std::getline(names, name, ',');) cpu = cpu || name == "cpu";
    if (!cpu) continue;
    for (const std::string mount : {"/" + controllers, std::string("/cpu"), std::string("/cpu,cpuacct")})
      for (const std::string& folder : GroupAndParents(root + mount, path)) take(QuotaV1(folder));
  }
  return least;
}

int UsableCpus::Affinity() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
#endif
  return 0;
}

int UsableCpus::Count() {
  int cpus = Affinity();
  if (cpus <= 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
  const double quota = Quota(ReadSmall("/proc/self/cgroup"), "/sys/fs/cgroup");
  // 3.5 becomes 4 and 0.5 becomes 1; the small subtraction stops rounding error just above a whole
  // number from adding a CPU.
  if (quota > 0) cpus = std::min(cpus, static_cast<int>(std::ceil(quota - 1e-9)));
  // hardware_concurrency may return 0, hence the floor.
  return std::max(1, cpus);
}

}  // namespace gs
