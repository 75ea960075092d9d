/*
 * Fills the buckets that Query reads: it counts entries, sums the counts into start offsets, then
 * places each id at its bucket's cursor.
 */
#include "platform/physics/broad_phase_grid.h"

#include <algorithm>
#include <cmath>

namespace gs {

void BroadPhaseGrid::Build(std::span<const uint32_t> ids, std::span<const Aabb> boxes) {
  constexpr size_t kBuckets = GridCells::kBuckets;
  const size_t n = boxes.size();
  // Query tests listed_ before it reads the grid, so the grid arrays may stay stale here.
  listed_ = ids.size() <= kListedVolumes;
  if (listed_) {
    all_.assign(ids.begin(), ids.end());
    return;
  }
  start_.assign(kBuckets + 1, 0u);
  ranges_.resize(n);
  large_.clear();
  all_.clear();
  if (stamp_.size() < n) stamp_.resize(n, 0u);
  // Pass 1: count the entries of every bucket.
  for (uint32_t i : ids) {
    all_.push_back(i);
    const CellRange r = GridCells::RangeOf(boxes[i]);
    ranges_[i] = r;
    if (r.Cells() > kMaxCellsPerVolume) {
      large_.push_back(static_cast<uint32_t>(i));
      continue;
    }
    GridCells::ForEachBucket(r, [&](uint32_t b) { ++start_[b + 1]; });
  }
  for (size_t b = 0; b < kBuckets; ++b) start_[b + 1] += start_[b];
  entries_.resize(start_[kBuckets]);
  // Pass 2: fill, using start_ as a running cursor, then shift it back.
  for (uint32_t i : all_) {
    const CellRange& r = ranges_[i];
    if (r.Cells() > kMaxCellsPerVolume) continue;
    GridCells::ForEachBucket(r, [&](uint32_t b) { entries_[start_[b]++] = i; });
  }
  // Each cursor has reached the next bucket's start: counts 2, 0, 3 leave 2, 2, 5, and the shift
  // restores 0, 2, 2, 5. Going downward reads each value before overwriting it.
  for (size_t b = kBuckets; b > 0; --b) start_[b] = start_[b - 1];
  start_[0] = 0;
}

}  // namespace gs
