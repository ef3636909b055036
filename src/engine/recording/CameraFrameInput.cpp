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

void CameraFrameInput::CommitFrame()
{
    std::vector<const Camera*> drawing;
    for (const Ref<Camera>& camera : m_cameras)
        if (camera && camera->Enabled() && camera->Owner().ActiveInHierarchy()) drawing.push_back(camera.Get());
    platform::RgbaImage image = m_writer.TakeSpareFrame();
    // A first camera that clears covers the whole frame (its viewport and the bands around it), so
    // the frame is drawn straight into the writer's storage; a camera that keeps what was there
    // draws over the frame kept here, which is then copied.
    const bool covered = drawing.empty() || drawing.front()->clearFlags == CameraClear::SolidColor;
    if (covered) m_frame.SwapPixels(image.pixels);
    for (const Camera* camera : drawing) m_renderer.Render(*m_engine, *camera, m_frame);
    if (drawing.empty()) m_frame.Clear({0.0f, 0.0f, 0.0f, 1.0f}); // no camera: a black frame keeps the time line whole
    // As drawn: the writer's converting thread unpremultiplies what is not opaque.
    if (covered) m_frame.SwapPixels(image.pixels);
    else image.pixels.assign(m_frame.Pixels().begin(), m_frame.Pixels().end());
    const int64_t frameIndex = m_clock.Now().frameIndex;
    if (m_writer.AddVideoFrame(std::move(image), frameIndex, platform::PixelAlpha::Premultiplied)) ++m_committed;
    if (m_fixedClock) m_fixedClock->Advance();
}

} // namespace zorvane::engine
