#pragma once

#include "engine/core/Behaviour.hpp"

#include <string>
#include <vector>

namespace zorvane {

// Routes the run to its theme when the edit scene starts: an in-app particle theme by its
// display name, or a theme bundle to download.
class ThemeController : public engine::Behaviour {
public:
    static ThemeController* Instance;

    std::string themeName; // copied only for an in-app theme
    std::string themeType;

    ~ThemeController() override;
    void Awake() override { Instance = this; }
    void Start() override;

    void ThemeChooser(const std::string& themeType);

    static void Reflect();

    // The names the host sends for the in-app themes, in the routing table's order.
    [[nodiscard]] static std::vector<std::string> HostThemeNames();
};

} // namespace zorvane
