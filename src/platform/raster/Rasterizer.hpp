#pragma once

#include "platform/raster/DrawCommand.hpp"
#include "platform/raster/FrameBuffer.hpp"
#include "platform/raster/KeptBase.hpp"
#include "platform/raster/KeptLayers.hpp"
#include "platform/raster/PreparedDraw.hpp"
#include "platform/raster/RowDrawing.hpp"
#include "platform/raster/ThreadPool.hpp"

#include <functional>
#include <span>
#include <vector>

namespace zorvane::platform {

// Draws a list of commands into a frame. The frame is cut into bands of rows; the pool's
// threads take bands in turn and run every command, in order, on the rows of their band, so
// one dispatch serves a whole frame and each pixel sees the commands in list order. The largest
// draws that come unchanged list after list keep their pixels (KeptLayers), and while a list's
// first draws do, the frame starts from a copy of what they leave (KeptBase).
class Rasterizer {
public:
    explicit Rasterizer(ThreadPool& pool = ThreadPool::Shared());

    // Called on the drawing thread once rows [y0, y1) are drawn (bands of an even number of
    // rows), for work best done on them while they are in the cache.
    using RowsDrawn = std::function<void(int y0, int y1)>;

    // The commands' source pixels must stay alive until this returns.
    void Draw(FrameBuffer& frame, std::span<const DrawCommand> commands, const RowsDrawn& rowsDrawn = {});

private:
    ThreadPool& m_pool;
    std::vector<PreparedDraw> m_prepared; // reused frame to frame
    std::vector<int> m_bandStart;         // band b's draws are m_bandDraws[m_bandStart[b] .. m_bandStart[b + 1])
    std::vector<int> m_bandDraws;         // indices into m_prepared, in list order
    std::vector<SpanScratch> m_scratch;   // one per pool thread
    KeptBase m_base;                      // the frame after the list's first draws while they stay
    KeptLayers m_layers;                  // unchanging draws' pixels, list to list
};

// Draws the commands one after another on the calling thread alone (tests, tiny images).
void DrawSerial(FrameBuffer& frame, std::span<const DrawCommand> commands);

} // namespace zorvane::platform
