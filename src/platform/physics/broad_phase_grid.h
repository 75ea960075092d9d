#pragma once
// The broad phase: a uniform grid of cells hashed into buckets (grid_cells.h),
// rebuilt from scratch every step by a counting sort (two passes over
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
#include "platform/physics/grid_cells.h"

namespace gs {

class BroadPhaseGrid {
 public:
  static constexpr int kMaxCellsPerVolume = 64;
  static constexpr size_t kListedVolumes = 8;

  // Enters the volumes listed in ids, volume i taking the box boxes[i].
  void Build(std::span<const uint32_t> ids, std::span<const Aabb> boxes);
  bool Empty() const { return all_.empty(); }
  // Calls visit(index) once for every entered volume that may overlap box.
  template <class F>
  void Query(const Aabb& box, F&& visit);

 private:
  using CellRange = GridCells::Range;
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
  const CellRange r = GridCells::RangeOf(box);
  if (r.Cells() > kMaxCellsPerVolume) {
    for (uint32_t i : all_)
      if (Mark(i)) visit(i);
    return;
  }
  for (uint32_t i : large_)
    if (Mark(i)) visit(i);
  GridCells::ForEachBucket(r, [&](uint32_t b) {
    for (uint32_t e = start_[b]; e < start_[b + 1]; ++e)
      if (Mark(entries_[e])) visit(entries_[e]);
  });
}

}  // namespace gs
