#pragma once

#include "platform/image/ResizeKernel.hpp"
#include "platform/raster/RgbaImage.hpp"

#include <atomic>
#include <cstdint>
#include <exception>
#include <thread>
#include <vector>

namespace zorvane::platform {

// Resizes an image that arrives row by row (a decoder's scan lines) on a worker thread, so the
// resize overlaps the decode and only a band of source rows is ever held: the whole decoded
// image is never in memory. One producer thread; rows arrive in order.
class StreamingResize {
public:
    // Throws std::system_error when the worker thread cannot start.
    StreamingResize(int sourceWidth, int sourceHeight, int width, int height, bool opaque);
    ~StreamingResize(); // abandons an unfinished resize
    StreamingResize(const StreamingResize&) = delete;
    StreamingResize& operator=(const StreamingResize&) = delete;

    // Where source row `row` (sourceWidth * 4 bytes) is to be written: the next row after the
    // last one asked for. Waits while the worker still needs the row held there.
    [[nodiscard]] uint8_t* RowBuffer(int row);
    // Rows below `rows` are written and may be read.
    void Publish(int rows);
    // After the last source row: waits for the worker and hands over the result, or rethrows
    // what stopped it (std::bad_alloc).
    [[nodiscard]] RgbaImage Finish();

private:
    void Run();
    void ResizeAll();
    void Stop();
    [[nodiscard]] const uint8_t* Row(int row) const;

    ResizePlan m_plan;
    int m_ringRows = 0;
    std::vector<uint8_t> m_ring;         // source row r lives in slot r % m_ringRows
    RgbaImage m_result;                  // written by the worker, read after joining it
    std::atomic<int> m_published{0};     // source rows the worker may read
    std::atomic<int> m_releasedBelow{0}; // source rows the worker no longer needs
    std::atomic<bool> m_abandoned{false};
    std::exception_ptr m_failure; // read only after joining the worker
    std::thread m_worker;
};

} // namespace zorvane::platform
