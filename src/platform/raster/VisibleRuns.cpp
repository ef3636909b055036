/*
 * Scans an image once, row by row, and appends the stretches of non-zero texels to one shared
 * list, with an index of where each row's part begins.
 */
#include "platform/raster/VisibleRuns.hpp"

#include <cstring>

namespace zorvane::platform {
namespace {

// Clear texels fewer than this between two runs: drawing them costs less than a run more.
constexpr int kGap = 8;

bool Clear(const uint8_t* texel)
{
    uint32_t v;
    std::memcpy(&v, texel, sizeof v);
    // All four bytes count, so opaque black, with its colour zero but its alpha set, is not clear.
    return v == 0;
}

} // namespace

VisibleRuns::VisibleRuns(const uint8_t* pixels, int width, int height)
{
    m_rowStart.reserve(static_cast<size_t>(height) + 1);
    // The leading zero lets every row, the first included, find its runs between two neighbouring
    // entries; an empty row repeats the same value.
    m_rowStart.push_back(0);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * width * 4;
        const auto rowBegin = static_cast<int32_t>(m_runs.size());
        for (int x = 0; x < width;) {
            if (Clear(row + x * 4)) {
                ++x;
                continue;
            }
            const int begin = x;
            while (x < width && !Clear(row + x * 4)) ++x;
            // After a run [2, 5), texels starting at 12 leave a gap of 7 and extend it, while a
            // start at 13 opens a new run. The rowBegin test keeps a run from joining one of the
            // row above.
            if (static_cast<int32_t>(m_runs.size()) > rowBegin && begin - m_runs.back().end < kGap)
                m_runs.back().end = x;
            else m_runs.push_back({begin, x});
        }
        m_rowStart.push_back(static_cast<int32_t>(m_runs.size()));
    }
}

} // namespace zorvane::platform
