#pragma once
// The volumes that stand still in one parent's frame (the jewels and rings of
// the turning helix stand still in the level object's), in a grid of that
// frame's cubic cells hashed into a fixed table of buckets. The broad phase
// (broad_phase_grid.h) is built anew every step from the few moving bodies;
// this grid is kept from step to step and changed one volume at a time, when
// a volume moves in its parent's frame, joins or leaves. So what a step costs
// follows the volumes near the bodies, not how many volumes there are.
//
// Volumes are known by small ids that the owner hands out and reuses. A
// volume spanning more than kMaxCellsPerVolume cells sits in a list every
// query visits; a query spanning more than kMaxCellsPerQuery cells visits
// every volume.
#include <cstdint>
#include <vector>

#include "platform/physics/collision_shape.h"

namespace gs {

class FrameGrid {
 public:
  static constexpr float kCellSize = 1.f;
  static constexpr int kBucketBits = 10;
  static constexpr int64_t kMaxCellsPerVolume = 64;
  static constexpr int64_t kMaxCellsPerQuery = 64;

  void Insert(uint32_t id, const Aabb& box);
  void Remove(uint32_t id);
  void Clear();
  // Calls visit(id) once for every volume whose box may overlap `box`.
  template <class F>
  void Query(const Aabb& box, F&& visit);

 private:
  struct CellRange {
    int x0, y0, z0, x1, y1, z1;
    int64_t Cells() const { return int64_t{x1 - x0 + 1} * (y1 - y0 + 1) * (z1 - z0 + 1); }
  };
  struct Entered {
    CellRange cells;
    bool in = false;
    bool large = false;
  };
  static int CellOf(float v) {
    // Far-off or broken coordinates (NaN included) land in the outermost cells rather than overflow.
    const float c = v * (1.f / kCellSize);
    if (!(c > -1e6f)) return -1000000;
    if (!(c < 1e6f)) return 1000000;
    const int i = static_cast<int>(c);
    return c < static_cast<float>(i) ? i - 1 : i;
  }
  static CellRange RangeOf(const Aabb& box) {
    return {CellOf(box.min.x), CellOf(box.min.y), CellOf(box.min.z),
            CellOf(box.max.x), CellOf(box.max.y), CellOf(box.max.z)};
  }
  static uint32_t Bucket(int x, int y, int z) {
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                       static_cast<uint32_t>(z) * 83492791u;
    return h & ((1u << kBucketBits) - 1u);
  }
  template <class F>
  static void ForEachCell(const CellRange& r, F&& f) {
    for (int x = r.x0; x <= r.x1; ++x)
      for (int y = r.y0; y <= r.y1; ++y)
        for (int z = r.z0; z <= r.z1; ++z) f(Bucket(x, y, z));
  }
  bool Mark(uint32_t id) {
    if (stamp_[id] == queryStamp_) return false;
    stamp_[id] = queryStamp_;
    return true;
  }

  std::vector<std::vector<uint32_t>> buckets_;  // ids, once for each of their cells that hashes there
  std::vector<Entered> entered_;                // by id
  std::vector<uint32_t> large_;
  std::vector<uint32_t> stamp_;
  uint32_t queryStamp_ = 0;
  size_t count_ = 0;
};

template <class F>
void FrameGrid::Query(const Aabb& box, F&& visit) {
  if (count_ == 0) return;
  if (++queryStamp_ == 0) {  // wrapped: old marks could read as fresh
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    queryStamp_ = 1;
  }
  const CellRange r = RangeOf(box);
  if (r.Cells() > kMaxCellsPerQuery) {
    for (uint32_t id = 0; id < entered_.size(); ++id)
      if (entered_[id].in) visit(id);
    return;
  }
  for (uint32_t id : large_) visit(id);
  if (buckets_.empty()) return;
  ForEachCell(r, [&](uint32_t b) {
    for (uint32_t id : buckets_[b])
      if (Mark(id)) visit(id);
  });
}

}  // namespace gs
