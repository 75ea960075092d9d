// The kept grid of a parent's frame: a query visits, once each, every volume
// whose box overlaps it (and may visit a few more), never one removed, after
// volumes were entered, moved by entering them again, and removed, among
// them volumes too large for the cells and queries too wide for them.
#include "platform/physics/frame_grid.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "platform/core/random.h"

namespace gs {
namespace {

Aabb RandomBox(Random& rng, float largest) {
  const glm::vec3 c(rng.Range(-8.f, 8.f), rng.Range(-8.f, 8.f), rng.Range(-8.f, 8.f));
  const glm::vec3 h(rng.Range(0.01f, largest), rng.Range(0.01f, largest), rng.Range(0.01f, largest));
  return {c - h, c + h};
}

TEST(FrameGrid, QueriesFindEveryOverlapOnceAndNothingRemoved) {
  Random rng(3);
  FrameGrid grid;
  std::map<uint32_t, Aabb> entered;  // what the grid should hold
  int found = 0;
  for (int round = 0; round < 400; ++round) {
    const uint32_t id = static_cast<uint32_t>(rng.Range(0, 150));
    switch (rng.Range(0, 3)) {
      case 0:
      case 1: {  // enter, or move one already in; now and then one larger than the cells take
        const Aabb box = RandomBox(rng, rng.Range(0, 20) == 0 ? 4.f : 0.4f);
        grid.Insert(id, box);
        entered[id] = box;
        break;
      }
      default:
        grid.Remove(id);
        entered.erase(id);
        break;
    }
    const Aabb query = RandomBox(rng, rng.Range(0, 10) == 0 ? 6.f : 1.f);
    std::map<uint32_t, int> visits;
    grid.Query(query, [&](uint32_t v) { ++visits[v]; });
    for (const auto& [v, count] : visits) {
      EXPECT_EQ(count, 1) << "volume " << v << " visited twice, round " << round;
      EXPECT_TRUE(entered.count(v)) << "volume " << v << " was removed, round " << round;
    }
    for (const auto& [v, box] : entered)
      if (box.Overlaps(query)) {
        EXPECT_TRUE(visits.count(v)) << "volume " << v << " missed, round " << round;
        ++found;
      }
  }
  EXPECT_GT(found, 100);  // the boxes are dense enough for the queries to mean something
}

TEST(FrameGrid, ClearedGridHoldsNothingAndTakesVolumesAgain) {
  FrameGrid grid;
  grid.Insert(0, {glm::vec3(0.f), glm::vec3(0.5f)});
  grid.Insert(1, {glm::vec3(-5.f), glm::vec3(5.f)});  // a large one
  grid.Clear();
  std::vector<uint32_t> seen;
  grid.Query({glm::vec3(-10.f), glm::vec3(10.f)}, [&](uint32_t v) { seen.push_back(v); });
  EXPECT_TRUE(seen.empty());
  grid.Insert(0, {glm::vec3(0.f), glm::vec3(0.5f)});
  grid.Query({glm::vec3(0.2f), glm::vec3(0.3f)}, [&](uint32_t v) { seen.push_back(v); });
  EXPECT_EQ(seen, std::vector<uint32_t>{0});
}

}  // namespace
}  // namespace gs
