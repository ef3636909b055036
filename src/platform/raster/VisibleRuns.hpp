#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace zorvane::platform {

struct VisibleRun {
    int32_t begin = 0, end = 0; // texels [begin, end) of a row
};

// What a draw reads of VisibleRuns: pointers into its storage, which stays where it is when
// the VisibleRuns itself moves (a cache's vector of images growing). Null: not known.
struct RunsView {
    const int32_t* rowStart = nullptr;
    const VisibleRun* runs = nullptr;

    explicit operator bool() const { return rowStart != nullptr; }
    [[nodiscard]] std::span<const VisibleRun> Row(int y) const { return {runs + rowStart[y], runs + rowStart[y + 1]}; }
};

// Where a premultiplied image is not clear, row by row: runs of texels outside of which every
// texel is zero. Short gaps stay inside a run, so a row has few runs. Worked out once when an
// image is made, so that a draw of mostly clear art touches only the pixels it can change.
class VisibleRuns {
public:
    VisibleRuns() = default;
    // `pixels`: width x height premultiplied RGBA8, no row padding.
    VisibleRuns(const uint8_t* pixels, int width, int height);

    [[nodiscard]] RunsView View() const
    {
        return m_rowStart.empty() ? RunsView{} : RunsView{m_rowStart.data(), m_runs.data()};
    }

private:
    std::vector<int32_t> m_rowStart; // row y's runs are m_runs[m_rowStart[y] .. m_rowStart[y + 1])
    std::vector<VisibleRun> m_runs;
};

} // namespace zorvane::platform
