#pragma once
// The volumes that stand still in one parent's frame (the jewels and rings of
// the turning helix stand still in the level object's), in a grid of that
// frame's cells (grid_cells.h). The broad phase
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
#include "platform/physics/grid_cells.h"

namespace gs {

class FrameGrid {
 public:
  static constexpr int64_t kMaxCellsPerVolume = 64;
  static constexpr int64_t kMaxCellsPerQuery = 64;

  void Insert(uint32_t id, const Aabb& box);
  void Remove(uint32_t id);
  void Clear();
  // Calls visit(id) once for every volume whose box may overlap `box`.
  template <class F>
  void Query(const Aabb& box, F&& visit);

 private:
  struct Entered {
    GridCells::Range cells;
    bool in = false;
    bool large = false;
  };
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
  const GridCells::Range r = GridCells::RangeOf(box);
  if (r.Cells() > kMaxCellsPerQuery) {
    for (uint32_t id = 0; id < entered_.size(); ++id)
      if (entered_[id].in) visit(id);
    return;
  }
  for (uint32_t id : large_) visit(id);
  if (buckets_.empty()) return;
  GridCells::ForEachBucket(r, [&](uint32_t b) {
    for (uint32_t id : buckets_[b])
      if (Mark(id)) visit(id);
  });
}

}  // namespace gs
