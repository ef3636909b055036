#pragma once

#include "platform/raster/FrameBuffer.hpp"
#include "platform/raster/PremulImage.hpp"
#include "platform/raster/TextRenderer.hpp"

#include <cstdint>
#include <map>
#include <string>

namespace zorvane::app {

// What the desktop host draws over the module in the preview window, as a phone's host app
// would show its own screens: while a save runs, how far the recording is; once the video is
// handed to the share screen, that screen, with the saved file and a way back to editing.
// Positions are the frame's pixels, y down; the layout follows a 720-pixel-wide phone screen.
class PreviewScreens {
public:
    enum class Action { None, BackToEditing, ShowFolder };
    enum class Stage { Editing, Preparing, Recording, Finishing, Shared };

    PreviewScreens(int width, int height);

    // `framesTotal` 0: the recording has not started yet.
    void ShowSaving(int64_t framesDone, int64_t framesTotal, bool recording);
    void ShowShared(const std::string& path);
    void Close() { m_stage = Stage::Editing; }
    [[nodiscard]] Stage CurrentStage() const { return m_stage; }
    // The share screen takes the pointer; the editing screen below it gets none.
    [[nodiscard]] bool TakesInput() const { return m_stage == Stage::Shared; }
    [[nodiscard]] Action ActionAt(float x, float y) const;
    [[nodiscard]] const std::string& SharedPath() const { return m_path; }
    // The share of the recording the bar shows, 0 to 1.
    [[nodiscard]] double Fraction() const { return m_fraction; }

    void DrawOver(platform::FrameBuffer& frame);

    struct Box {
        float x, y, width, height; // centre and size
        [[nodiscard]] bool Contains(float px, float py) const
        {
            return px >= x - width / 2 && px < x + width / 2 && py >= y - height / 2 && py < y + height / 2;
        }
    };
    // Where the recording's bar and the share screen's buttons are.
    [[nodiscard]] Box Bar() const;
    [[nodiscard]] Box BackButton() const;
    [[nodiscard]] Box FolderButton() const;

private:
    [[nodiscard]] Box Place(float x, float y, float width, float height) const;
    void FillBox(platform::FrameBuffer& frame, const Box& box, uint32_t rgba, float radius) const;
    void Text(platform::FrameBuffer& frame, const std::string& text, const Box& box, float sizePx, uint32_t rgb);

    int m_width;
    int m_height;
    float m_scale;
    Stage m_stage = Stage::Editing;
    double m_fraction = 0.0;
    std::string m_path;
    platform::TextRenderer m_renderer;
    std::map<std::string, platform::PremulImage> m_texts; // drawn once, by text, size and colour
};

} // namespace zorvane::app
