#pragma once

#include "engine/core/Behaviour.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/Widgets.hpp"

#include <string_view>

namespace zorvane {

// The video's closing card: the song's name and the profile name on the open theme's
// colours, filled in each time it is shown.
class EndSplash : public engine::Behaviour {
public:
    engine::Ref<engine::Image> background; // tinted with the theme's lower colour
    engine::Ref<engine::Image> glow;       // a gradient sprite tinted with its upper colour
    engine::Ref<engine::RichText> songName;
    engine::Ref<engine::RichText> profileName;
    engine::Color top = engine::Color::FromBytes(0x5B, 0x2A, 0x86, 0xFF); // when no theme is open
    engine::Color bottom = engine::Color::FromBytes(0x14, 0x10, 0x2E, 0xFF);

    void OnEnable() override;

    static void Reflect();
};

struct SplashColours {
    engine::Color top;
    engine::Color bottom;
};

// The colours of an in-app theme by its host name; false for any other name.
[[nodiscard]] bool ThemeSplashColours(std::string_view themeName, SplashColours& out);

} // namespace zorvane
