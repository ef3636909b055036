#include "platform/image/StreamingResize.hpp"

#include <climits>
#include <cstddef>
#include <exception>

namespace zorvane::platform {

StreamingResize::StreamingResize(int sourceWidth, int sourceHeight, int width, int height, bool opaque)
    : m_plan(PlanResize(sourceWidth, sourceHeight, width, height, opaque)),
      // More than one output row's taps, so the decoder can run ahead while the worker reads a window.
      m_ringRows(m_plan.yTaps.maxCount + 32),
      m_ring(static_cast<size_t>(m_ringRows) * sourceWidth * 4)
{
    m_worker = std::thread(&StreamingResize::Run, this);
}

StreamingResize::~StreamingResize()
{
    Stop();
}

void StreamingResize::Stop()
{
    if (!m_worker.joinable()) return;
    m_abandoned = true;
    m_published = INT_MAX;
    m_published.notify_all();
    m_worker.join();
}

uint8_t* StreamingResize::RowBuffer(int row)
{
    // The slot held row - m_ringRows; wait until the worker has moved past it.
    int released = m_releasedBelow.load(std::memory_order_acquire);
    if (row - m_ringRows >= released) {
        Publish(row); // the worker may be waiting for exactly the rows written so far
        while (row - m_ringRows >= released) {
            m_releasedBelow.wait(released, std::memory_order_acquire);
            released = m_releasedBelow.load(std::memory_order_acquire);
        }
    }
    return m_ring.data() + static_cast<size_t>(row % m_ringRows) * m_plan.sourceWidth * 4;
}

void StreamingResize::Publish(int rows)
{
    if (rows <= m_published.load(std::memory_order_relaxed)) return;
    m_published.store(rows, std::memory_order_release);
    m_published.notify_one();
}

RgbaImage StreamingResize::Finish()
{
    Publish(m_plan.sourceHeight);
    m_worker.join();
    if (m_failure) std::rethrow_exception(m_failure);
    return std::move(m_result);
}

const uint8_t* StreamingResize::Row(int row) const
{
    return m_ring.data() + static_cast<size_t>(row % m_ringRows) * m_plan.sourceWidth * 4;
}

void StreamingResize::Run()
{
    try {
        ResizeAll();
    } catch (...) { // out of memory: handed to Finish, and the producer must never wait again
        m_failure = std::current_exception();
        m_releasedBelow.store(INT_MAX, std::memory_order_release);
        m_releasedBelow.notify_one();
    }
}

void StreamingResize::ResizeAll()
{
    // Allocated here, so that touching its pages overlaps the decode too.
    m_result = RgbaImage{m_plan.width, m_plan.height,
                         std::vector<uint8_t>(static_cast<size_t>(m_plan.width) * m_plan.height * 4)};
    ResizeScratch scratch;
    std::vector<const uint8_t*> rows(static_cast<size_t>(m_plan.yTaps.maxCount));
    for (int y = 0; y < m_plan.height; ++y) {
        const int first = m_plan.yTaps.first[y];
        const int needed = first + m_plan.yTaps.count[y];
        int published = m_published.load(std::memory_order_acquire);
        while (published < needed) {
            m_published.wait(published, std::memory_order_acquire);
            published = m_published.load(std::memory_order_acquire);
        }
        if (m_abandoned) return;
        for (int t = 0; t < m_plan.yTaps.count[y]; ++t) rows[t] = Row(first + t);
        ResizeRow(m_plan, y, rows.data(), scratch, m_result.pixels.data() + static_cast<size_t>(y) * m_plan.width * 4);
        const int next = y + 1 < m_plan.height ? m_plan.yTaps.first[y + 1] : m_plan.sourceHeight;
        m_releasedBelow.store(next, std::memory_order_release);
        m_releasedBelow.notify_one();
    }
}

} // namespace zorvane::platform
