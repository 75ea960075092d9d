// `--jobs 0` counts the CPUs this process may use: its affinity mask, and no
// more than the CPU quota of its control group or of any group above it, in
// cgroup v2 (alone, or beside v1 as "unified") and in v1. The groups here are
// folders made to look like /sys/fs/cgroup.
#include "game/runner/usable_cpus.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "support/data_files.h"
#include "support/temp_dir.h"

namespace gs {
namespace {

struct QuotaCase {
  const char* name;
  std::string procCgroup;                                  // the text of /proc/self/cgroup
  std::vector<std::pair<std::string, std::string>> files;  // under the root: path, text
  double cpus;
};

class CgroupQuota : public ::testing::TestWithParam<QuotaCase> {};

TEST_P(CgroupQuota, IsTheLeastOfTheGroupAndThoseAboveIt) {
  test::TempDir root;
  for (const auto& [path, text] : GetParam().files) {
    std::filesystem::create_directories(std::filesystem::path(root.Path() + "/" + path).parent_path());
    test::WriteFile(root.Path() + "/" + path, text);
  }
  EXPECT_DOUBLE_EQ(UsableCpus::Quota(GetParam().procCgroup, root.Path()), GetParam().cpus);
}

INSTANTIATE_TEST_SUITE_P(
    UsableCpus, CgroupQuota,
    ::testing::Values(
        QuotaCase{"V2Unlimited", "0::/job\n", {{"job/cpu.max", "max 100000\n"}}, 0},
        // A Slurm or container limit of 3.5 CPUs.
        QuotaCase{"V2Quota", "0::/job\n", {{"job/cpu.max", "350000 100000\n"}}, 3.5},
        QuotaCase{"V2QuotaOfAGroupAbove",
                  "0::/slice/job/step\n",
                  {{"slice/cpu.max", "200000 100000\n"}, {"slice/job/step/cpu.max", "max 100000\n"}},
                  2},
        QuotaCase{"V2BesideV1", "1:cpu,cpuacct:/\n0::/job\n", {{"unified/job/cpu.max", "150000 100000\n"}}, 1.5},
        QuotaCase{"V1Quota",
                  "4:memory:/a\n2:cpu,cpuacct:/docker/x\n",
                  {{"cpu,cpuacct/docker/x/cpu.cfs_quota_us", "400000\n"},
                   {"cpu,cpuacct/docker/x/cpu.cfs_period_us", "100000\n"}},
                  4},
        QuotaCase{
            "V1Unlimited", "1:cpu:/\n", {{"cpu/cpu.cfs_quota_us", "-1\n"}, {"cpu/cpu.cfs_period_us", "100000\n"}}, 0},
        // The tighter of two hierarchies that both limit.
        QuotaCase{"TheTighterOfV1AndV2",
                  "1:cpu:/\n0::/job\n",
                  {{"cpu/cpu.cfs_quota_us", "300000\n"},
                   {"cpu/cpu.cfs_period_us", "100000\n"},
                   {"unified/job/cpu.max", "120000 100000\n"}},
                  1.2},
        QuotaCase{"NoGroups", "", {}, 0}),
    [](const ::testing::TestParamInfo<QuotaCase>& i) { return std::string(i.param.name); });

TEST(UsableCpus, AreThoseOfTheAffinityAtMost) {
  const int affinity = UsableCpus::Affinity();
  ASSERT_GT(affinity, 0);
  EXPECT_LE(affinity, static_cast<int>(std::thread::hardware_concurrency()));
  EXPECT_GE(UsableCpus::Count(), 1);
  EXPECT_LE(UsableCpus::Count(), affinity);
}

}  // namespace
}  // namespace gs
