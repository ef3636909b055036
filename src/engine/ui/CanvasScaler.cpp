/*
 * Works out a canvas scale from the ratios of the screen size to the reference resolution, and
 * registers the fields that control it.
 */
#include "engine/ui/CanvasScaler.hpp"

#include "engine/core/Registry.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::engine {

template <>
struct FieldCodec<ScreenMatchMode> {
    static bool Read(const nlohmann::json& j, ScreenMatchMode& out, SceneContext&)
    {
        return ReadEnum(j, out,
                        {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                         {"Expand", ScreenMatchMode::Expand},
                         {"Shrink", ScreenMatchMode::Shrink}});
    }
};

float CanvasScaler::ScaleFactor(float screenWidth, float screenHeight) const
{
    // Both reference sides must be above zero, as they are divisors here and below.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        // For 1440 by 1280 against 720 by 1280 the ratios are 2 and 1: Expand gives 1, Shrink 2.
        return std::min(screenWidth / referenceResolution.x, screenHeight / referenceResolution.y);
    case ScreenMatchMode::Shrink:
        return std::max(screenWidth / referenceResolution.x, screenHeight / referenceResolution.y);
    case ScreenMatchMode::MatchWidthOrHeight: break;
    }
    // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at a match of 0.5 give 1, not
    // 1.25.
    return std::exp2(LerpUnclamped(logWidth, logHeight, matchWidthOrHeight));
}

void CanvasScaler::Reflect()
{
    Registry::Define<CanvasScaler>("CanvasScaler")
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

} // namespace zorvane::engine
