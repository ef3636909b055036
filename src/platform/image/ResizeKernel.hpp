#pragma once

#include <cstdint>
#include <vector>

namespace zorvane::platform {

// For each destination index along one axis: the first source index and its normalised weights.
struct ResizeTaps {
    std::vector<int> first; // never decreases along the axis
    std::vector<int> count;
    std::vector<float> weights; // maxCount per destination index
    int maxCount = 0;
};

// The whole separable Catmull-Rom filter for one resize, widened by the scale factor when
// shrinking so that every source pixel contributes (no aliasing).
struct ResizePlan {
    int sourceWidth = 0;
    int sourceHeight = 0;
    int width = 0;
    int height = 0;
    bool opaque = false; // skip premultiplying by alpha
    ResizeTaps xTaps;
    ResizeTaps yTaps;
};

[[nodiscard]] ResizePlan PlanResize(int sourceWidth, int sourceHeight, int width, int height, bool opaque);

// One pixel's four channels as one SIMD value (SSE, NEON), through GCC/Clang vector types.
using Float4 = float __attribute__((vector_size(16)));

// Per-thread working memory for ResizeRow.
struct ResizeScratch {
    std::vector<Float4> column; // one source row filtered vertically
};

// Destination row y (width * 4 bytes at out) from the source rows it needs: sourceRows[t] is
// source row plan.yTaps.first[y] + t, for t below plan.yTaps.count[y].
void ResizeRow(const ResizePlan& plan, int y, const uint8_t* const* sourceRows, ResizeScratch& scratch, uint8_t* out);

} // namespace zorvane::platform
