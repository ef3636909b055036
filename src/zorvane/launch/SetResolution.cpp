#include "zorvane/launch/SetResolution.hpp"

#include "engine/core/Registry.hpp"
#include "engine/ui/Widgets.hpp"
#include "zorvane/launch/ScreenSize.hpp"

namespace zorvane {

void SetResolution::Awake()
{
    auto* scaler = GetComponent<engine::CanvasScaler>();
    if (!scaler) return;
    const engine::Vec2 screen = ScreenSize();
    // The screen's ratio is height over width, the reference's width over height.
    const float screenRatio = screen.y / screen.x;
    const float referenceRatio = scaler->referenceResolution.x / scaler->referenceResolution.y;
    scaler->matchWidthOrHeight = screenRatio < referenceRatio ? 1.0f : 0.0f;
}

void SetResolution::Reflect()
{
    engine::Registry::Define<SetResolution>("SetResolution");
}

} // namespace zorvane
