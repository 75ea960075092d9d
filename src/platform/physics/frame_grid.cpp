/*
 * Files each id under the buckets of its box's cells, or in one list when it spans too many, and
 * keeps that range so removal can retrace it.
 */
#include "platform/physics/frame_grid.h"

#include <algorithm>

namespace gs {

void FrameGrid::Insert(uint32_t id, const Aabb& box) {
  if (entered_.size() <= id) {
    entered_.resize(id + 1);
    stamp_.resize(id + 1, 0u);
  }
  Entered& e = entered_[id];
  // Must come before e.cells is overwritten, since removal walks the old range.
  if (e.in) Remove(id);
  e.in = true;
  e.cells = GridCells::RangeOf(box);
  e.large = e.cells.Cells() > kMaxCellsPerVolume;
  ++count_;
  if (e.large) {
    large_.push_back(id);
    return;
  }
  if (buckets_.empty()) buckets_.resize(GridCells::kBuckets);
  GridCells::ForEachBucket(e.cells, [&](uint32_t b) { buckets_[b].push_back(id); });
}

void FrameGrid::Remove(uint32_t id) {
  if (id >= entered_.size() || !entered_[id].in) return;
  Entered& e = entered_[id];
  e.in = false;
  --count_;
  auto take = [id](std::vector<uint32_t>& list) {
    // Two cells of one volume may share a bucket, which then holds the id twice; each visit takes
    // out one.
    auto at = std::find(list.begin(), list.end(), id);
    *at = list.back();
    list.pop_back();
  };
  if (e.large) {
    take(large_);
    return;
  }
  GridCells::ForEachBucket(e.cells, [&](uint32_t b) { take(buckets_[b]); });
}

void FrameGrid::Clear() {
  for (std::vector<uint32_t>& b : buckets_) b.clear();
  entered_.clear();
  large_.clear();
  count_ = 0;
}

}  // namespace gs
