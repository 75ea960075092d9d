#pragma once
// How many CPUs this process may use, for `--jobs 0`: the CPUs it may run on
// (its affinity mask: what `taskset`, a batch system's CPU binding or a
// container's cpuset leave it), and no more than its control group's CPU quota
// allows, where one is set (cgroup v2 `cpu.max`, or v1 `cpu.cfs_quota_us` over
// `cpu.cfs_period_us`, in its own group or any group above it), rounded up.
// A Slurm task given 4 CPUs counts 4 on a 64-core node.
#include <string>

namespace gs {

class UsableCpus {
 public:
  // At least 1.
  static int Count();
  // The CPUs of the affinity mask; 0 where it cannot be read.
  static int Affinity();
  // The quota in CPUs (3.5 for 350 ms a 100 ms period) of the groups named in
  // `procCgroup` (the text of /proc/self/cgroup), whose files are under
  // `cgroupRoot` (/sys/fs/cgroup); 0 when no group sets one.
  static double Quota(const std::string& procCgroup, const std::string& cgroupRoot);
};

}  // namespace gs
