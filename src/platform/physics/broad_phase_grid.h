#pragma once
// The broad phase: a uniform grid of cubic cells hashed into a fixed table of
// buckets, rebuilt from scratch every step by a counting sort (two passes over
// the entered volumes, no allocation once the buffers have grown). A query
// visits each entered volume whose cells it shares, once. Volumes spanning
// more cells than kMaxCellsPerVolume (a huge box) sit in a list that every
// query visits. The physics world enters only the volumes of bodies, the few
// that move by physics or are carried, and lets every other volume ask it who
// is near; so the cost of a step is linear in the number of volumes, never
// their square. A handful of volumes are not worth the grid: up to
// kListedVolumes of them, every query visits them all, one by one.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/physics/collision_shape.h"

namespace gs {

class BroadPhaseGrid {
 public:
  static constexpr float kCellSize = 1.f;
  static constexpr int kBucketBits = 10;
  static constexpr int kMaxCellsPerVolume = 64;
  static constexpr size_t kListedVolumes = 8;

  // Enters the volumes listed in ids, volume i taking the box boxes[i].
  void Build(std::span<const uint32_t> ids, std::span<const Aabb> boxes);
  bool Empty() const { return all_.empty(); }
  // Calls visit(index) once for every entered volume that may overlap box.
  template <class F>
  void Query(const Aabb& box, F&& visit);

 private:
  struct CellRange {
    int x0, y0, z0, x1, y1, z1;
    int64_t Cells() const { return int64_t{x1 - x0 + 1} * (y1 - y0 + 1) * (z1 - z0 + 1); }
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
  bool Mark(uint32_t index) {
    if (stamp_[index] == queryStamp_) return false;
    stamp_[index] = queryStamp_;
    return true;
  }

  std::vector<uint32_t> start_;  // bucket b holds entries_[start_[b] .. start_[b + 1])
  std::vector<uint32_t> entries_;
  std::vector<uint32_t> large_;
  std::vector<uint32_t> all_;
  std::vector<CellRange> ranges_;
  std::vector<uint32_t> stamp_;
  uint32_t queryStamp_ = 0;
  bool listed_ = false;  // few volumes: no grid, every query visits all_
};

template <class F>
void BroadPhaseGrid::Query(const Aabb& box, F&& visit) {
  if (++queryStamp_ == 0) {  // wrapped: old marks could read as fresh
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    queryStamp_ = 1;
  }
  if (listed_) {
    for (uint32_t i : all_) visit(i);
    return;
  }
  const CellRange r = RangeOf(box);
  if (r.Cells() > kMaxCellsPerVolume) {
    for (uint32_t i : all_)
      if (Mark(i)) visit(i);
    return;
  }
  for (uint32_t i : large_)
    if (Mark(i)) visit(i);
  for (int x = r.x0; x <= r.x1; ++x)
    for (int y = r.y0; y <= r.y1; ++y)
      for (int z = r.z0; z <= r.z1; ++z) {
        const uint32_t b = Bucket(x, y, z);
        for (uint32_t e = start_[b]; e < start_[b + 1]; ++e)
          if (Mark(entries_[e])) visit(entries_[e]);
      }
}

}  // namespace gs
