#pragma once
// The cells the physics grids share: cubes of kCellSize hashed into a table
// of 2^kBucketBits buckets, so a grid needs no bounds and allocates nothing
// for empty space. A box covers the range of cells its corners fall in.
#include <cstdint>

#include "platform/physics/collision_shape.h"

namespace gs {

struct GridCells {
  static constexpr float kCellSize = 1.f;
  static constexpr int kBucketBits = 10;
  static constexpr size_t kBuckets = size_t{1} << kBucketBits;

  struct Range {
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
  static Range RangeOf(const Aabb& box) {
    return {CellOf(box.min.x), CellOf(box.min.y), CellOf(box.min.z),
            CellOf(box.max.x), CellOf(box.max.y), CellOf(box.max.z)};
  }
  static uint32_t Bucket(int x, int y, int z) {
    const uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^
                       static_cast<uint32_t>(z) * 83492791u;
    return h & ((1u << kBucketBits) - 1u);
  }
  // Calls f(bucket) for every cell of the range, x outermost, z innermost.
  template <class F>
  static void ForEachBucket(const Range& r, F&& f) {
    for (int x = r.x0; x <= r.x1; ++x)
      for (int y = r.y0; y <= r.y1; ++y)
        for (int z = r.z0; z <= r.z1; ++z) f(Bucket(x, y, z));
  }
};

}  // namespace gs
