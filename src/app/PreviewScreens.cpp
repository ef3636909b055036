/*
 * Paints the host's saving and share screens straight into the preview's frame, pixel by pixel.
 * ShowSaving and ShowShared draw nothing: they set the stage, fraction and path that DrawOver
 * later turns into boxes and text. DrawOver and ActionAt take the buttons from the same Box
 * functions, so the drawn and the clickable areas agree. Place turns layout units measured from
 * the frame's centre into pixels, and Text keeps rendered strings for later frames.
 */
#include "app/PreviewScreens.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zorvane::app {
namespace {

// Layout units across the frame: a 1080-pixel-wide frame gets a scale of 1.5.
constexpr float kReferenceWidth = 720.0f;
// The module's own dialog colours, so the host's screens look of a piece with it.
constexpr uint32_t kBackdrop = 0xFF18090B; // bytes R, G, B, A from the low end
constexpr uint32_t kTrack = 0xFF56333A;
constexpr uint32_t kAccent = 0xFF25D0FF;
// The ink colours have no alpha byte, because Text reads the low three bytes and sets full opacity
// itself. Passed to FillBox they would have alpha 0 and draw nothing.
constexpr uint32_t kInk = 0xFFFFFF;
constexpr uint32_t kDarkInk = 0x30141A;
constexpr uint32_t kFaintInk = 0xC8C8C8;

// Source over destination, both premultiplied.
void Blend(uint8_t* d, const uint8_t* s)
{
    // Adding 127 rounds the division to nearest: 200 under a source alpha of 128 keeps (200 * 127
    // + 127) / 255 = 100. The sum fits a byte only while no source channel exceeds its alpha, so
    // the source must be premultiplied.
    const unsigned keep = 255u - s[3];
    for (int c = 0; c < 4; ++c) d[c] = static_cast<uint8_t>(s[c] + (d[c] * keep + 127u) / 255u);
}

} // namespace

PreviewScreens::PreviewScreens(int width, int height)
    : m_width(width),
      m_height(height),
      m_scale(static_cast<float>(width) / kReferenceWidth)
{}

void PreviewScreens::ShowSaving(int64_t framesDone, int64_t framesTotal, bool recording)
{
    // Progress reported after the hand-off must not replace the share screen; Close is what leaves
    // it.
    if (m_stage == Stage::Shared) return;
    // A zero total must not be divided by, and a count past the total stays at 1.
    m_fraction = framesTotal > 0
                     ? std::clamp(static_cast<double>(framesDone) / static_cast<double>(framesTotal), 0.0, 1.0)
                     : 0.0;
    // When the recorder is idle, the frame count tells the two waits apart: none done means it has
    // yet to begin, some done means the file is being finished.
    m_stage = recording ? Stage::Recording : framesDone > 0 ? Stage::Finishing : Stage::Preparing;
}

void PreviewScreens::ShowShared(const std::string& path)
{
    m_stage = Stage::Shared;
    m_fraction = 1.0;
    m_path = path;
}

PreviewScreens::Box PreviewScreens::Place(float x, float y, float width, float height) const
{
    // Both axes use the width's scale, so shapes keep their proportions and a taller frame just
    // gains margin. On 1080x1920, Place(0, 190, 440, 14) is centred at (540, 1245) and measures
    // 660 by 21.
    return {static_cast<float>(m_width) / 2 + x * m_scale, static_cast<float>(m_height) / 2 + y * m_scale,
            width * m_scale, height * m_scale};
}

// Below the module's "Making your video" and its hint.
PreviewScreens::Box PreviewScreens::Bar() const
{
    return Place(0, 190, 440, 14);
}

PreviewScreens::Box PreviewScreens::BackButton() const
{
    return Place(0, 60, 480, 88);
}

PreviewScreens::Box PreviewScreens::FolderButton() const
{
    return Place(0, 170, 480, 88);
}

PreviewScreens::Action PreviewScreens::ActionAt(float x, float y) const
{
    if (m_stage != Stage::Shared) return Action::None;
    if (BackButton().Contains(x, y)) return Action::BackToEditing;
    if (FolderButton().Contains(x, y)) return Action::ShowFolder;
    return Action::None;
}

void PreviewScreens::FillBox(platform::FrameBuffer& frame, const Box& box, uint32_t rgba, float radius) const
{
    const float x0 = box.x - box.width / 2, y0 = box.y - box.height / 2;
    const float x1 = x0 + box.width, y1 = y0 + box.height;
    // A radius above half the shorter side would make the corner arcs cross, as in the first few
    // pixels of the progress fill.
    radius = std::min({radius, box.width / 2, box.height / 2});
    const uint8_t straight[4] = {static_cast<uint8_t>(rgba), static_cast<uint8_t>(rgba >> 8),
                                 static_cast<uint8_t>(rgba >> 16), static_cast<uint8_t>(rgba >> 24)};
    // Rounding outwards takes in partly covered border pixels, and clipping to the frame keeps the
    // row writes in bounds. A box wholly outside leaves the loops empty.
    const int ix0 = std::max(0, static_cast<int>(std::floor(x0))),
              ix1 = std::min(m_width, static_cast<int>(std::ceil(x1)));
    const int iy0 = std::max(0, static_cast<int>(std::floor(y0))),
              iy1 = std::min(m_height, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y < iy1; ++y) {
        uint8_t* row = frame.Row(y);
        for (int x = ix0; x < ix1; ++x) {
            // Coverage of the pixel centre by the rounded rectangle, with a one-pixel soft edge.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // How far the pixel centre lies beyond the corner circle's centre on each axis; both
            // are 0 away from the corners, where the straight edges alone decide.
            const float dx = std::max({x0 + radius - px, px - (x1 - radius), 0.0f});
            const float dy = std::max({y0 + radius - py, py - (y1 - radius), 0.0f});
            // The half pixel puts 50% coverage on the outline itself. With radius 10, a corner
            // pixel 10 from the arc's centre gets 0.5, and one at 10.5 gets 0.
            const float edge = std::min({px - x0, x1 - px, py - y0, y1 - py}) + 0.5f;
            const float corner = dx > 0.0f || dy > 0.0f ? radius + 0.5f - std::sqrt(dx * dx + dy * dy) : 1.0f;
            const float cover = std::clamp(std::min(edge, corner), 0.0f, 1.0f);
            if (cover <= 0.0f) continue;
            // The colour comes in straight, so coverage and alpha are multiplied into each channel
            // to give Blend the premultiplied pixel it needs.
            const float a = cover * straight[3] / 255.0f;
            const uint8_t pixel[4] = {
                static_cast<uint8_t>(std::lround(straight[0] * a)), static_cast<uint8_t>(std::lround(straight[1] * a)),
                static_cast<uint8_t>(std::lround(straight[2] * a)), static_cast<uint8_t>(std::lround(255.0f * a))};
            Blend(row + 4 * x, pixel);
        }
    }
}

void PreviewScreens::Text(platform::FrameBuffer& frame, const std::string& text, const Box& box, float sizePx,
                          uint32_t rgb)
{
    // Size, colour and box join the text in the key, since each changes the rendered image. The
    // scale can stay out, as it is fixed when the object is made.
    char key[64];
    std::snprintf(key, sizeof key, "|%.1f|%x|%.0fx%.0f", static_cast<double>(sizePx), rgb,
                  static_cast<double>(box.width), static_cast<double>(box.height));
    auto found = m_texts.find(text + key);
    if (found == m_texts.end()) {
        platform::TextStyle style;
        style.sizePx = sizePx * m_scale;
        style.colour = {(rgb & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, ((rgb >> 16) & 0xFF) / 255.0f, 1.0f};
        // On a very small frame the box could truncate to 0, so at least one pixel is asked for.
        style.boxWidth = std::max(1, static_cast<int>(box.width));
        style.boxHeight = std::max(1, static_cast<int>(box.height));
        std::string error;
        std::optional<platform::PremulImage> image = m_renderer.Render(text, false, style, error);
        // A failed render leaves the text out of this frame; nothing is stored, so the next frame
        // tries again.
        if (!image) return;
        if (m_texts.size() > 64) m_texts.clear(); // the recording's percentages come and go
        found = m_texts.emplace(text + key, std::move(*image)).first;
    }
    const platform::PremulImage& image = found->second;
    // Centres the image on the box. An image larger than the frame gives a negative offset, and
    // the loops then skip the cut-off part: left = -5 starts at x = 5.
    const int left = static_cast<int>(std::lround(box.x - static_cast<float>(image.width) / 2));
    const int top = static_cast<int>(std::lround(box.y - static_cast<float>(image.height) / 2));
    for (int y = std::max(0, -top); y < image.height && top + y < m_height; ++y)
        for (int x = std::max(0, -left); x < image.width && left + x < m_width; ++x)
            Blend(frame.Row(top + y) + 4 * (left + x), &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4]);
}

void PreviewScreens::DrawOver(platform::FrameBuffer& frame)
{
    // Positions and clipping rest on the size given at construction, so a frame of another size is
    // left untouched.
    if (m_stage == Stage::Editing || frame.Width() != m_width || frame.Height() != m_height) return;
    if (m_stage != Stage::Shared) {
        const Box bar = Bar();
        FillBox(frame, bar, kTrack, bar.height / 2);
        if (m_fraction > 0.0) {
            const float filled = bar.width * static_cast<float>(m_fraction);
            // The fill is placed by its centre, so that moves as it grows to keep the left end
            // still. For a 440-wide bar centred at 360, a quarter done is 110 wide, centred at
            // 195, and spans 140 to 250.
            FillBox(frame, {bar.x - bar.width / 2 + filled / 2, bar.y, filled, bar.height}, kAccent, bar.height / 2);
        }
        char status[64];
        if (m_stage == Stage::Preparing) std::snprintf(status, sizeof status, "Getting ready to record");
        else if (m_stage == Stage::Recording)
            std::snprintf(status, sizeof status, "Recording %d%%", static_cast<int>(m_fraction * 100.0));
        else std::snprintf(status, sizeof status, "Finishing the file");
        Text(frame, status, Place(0, 150, 600, 40), 24, kInk);
        return;
    }
    // The height in units is chosen so that Place scales it back to the whole frame: 1080x1920
    // gives 1280 units, times 1.5. Being opaque, it hides the module and must be drawn before the
    // rest.
    FillBox(frame, Place(0, 0, kReferenceWidth, kReferenceWidth * m_height / m_width), kBackdrop, 0);
    Text(frame, "Your video is ready", Place(0, -190, 640, 60), 40, kInk);
    Text(frame, m_path, Place(0, -90, 640, 110), 22, kFaintInk);
    FillBox(frame, BackButton(), kAccent, BackButton().height / 2);
    Text(frame, "Back to editing", BackButton(), 27, kDarkInk);
    FillBox(frame, FolderButton(), kTrack, FolderButton().height / 2);
    Text(frame, "Show in folder", FolderButton(), 27, kInk);
}

} // namespace zorvane::app
