#include "engine/recording/CameraFrameInput.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Engine.hpp"
#include "platform/video/FixedRecordingClock.hpp"
#include "platform/video/Mp4Writer.hpp"
#include "platform/video/RecordingClock.hpp"

namespace zorvane::engine {

CameraFrameInput::CameraFrameInput(platform::Mp4Writer& writer, const platform::RecordingClock& clock,
                                   std::vector<Ref<Camera>> cameras, platform::FixedRecordingClock* fixedClock,
                                   bool withOverlays)
    : m_engine(&Engine::Current()),
      m_writer(writer),
      m_clock(clock),
      m_fixedClock(fixedClock),
      m_cameras(std::move(cameras)),
      m_frame(writer.Config().width, writer.Config().height)
{
    m_renderer.SetDrawOverlays(withOverlays);
    m_handler = m_engine->AddFrameEndHandler([this] { CommitFrame(); });
}

CameraFrameInput::~CameraFrameInput()
{
    Dispose();
}

void CameraFrameInput::Dispose()
{
    if (m_handler < 0) return;
    m_engine->RemoveFrameEndHandler(m_handler);
    m_handler = -1;
}

// Each band of rows is converted into the encoder's picture as soon as the last camera has
// drawn it, while it is still in the cache. The frame is kept between frames, for a camera
// that draws over what was there.
void CameraFrameInput::CommitFrame()
{
    std::vector<const Camera*> drawing;
    for (const Ref<Camera>& camera : m_cameras)
        if (camera && camera->Enabled() && camera->Owner().ActiveInHierarchy()) drawing.push_back(camera.Get());
    if (std::optional<platform::VideoPicture> picture = m_writer.TakeVideoPicture()) {
        const uint8_t* pixels = m_frame.Pixels().data();
        const auto convert = [&](int y0, int y1) { picture->ConvertRows(pixels, y0, y1); };
        for (size_t i = 0; i < drawing.size(); ++i)
            m_renderer.Render(*m_engine, *drawing[i], m_frame,
                              i + 1 == drawing.size() ? platform::Rasterizer::RowsDrawn(convert) : nullptr);
        if (drawing.empty()) { // no camera: a black frame keeps the time line whole
            m_frame.Clear({0.0f, 0.0f, 0.0f, 1.0f});
            convert(0, m_frame.Height());
        }
        if (m_writer.AddVideoPicture(std::move(*picture), m_clock.Now().frameIndex)) ++m_committed;
    }
    if (m_fixedClock) m_fixedClock->Advance();
}

} // namespace zorvane::engine
