/*
 * Drives the opacity of the object's image from the spectrum bands and keeps the last band as the
 * speed.
 */
#include "zorvane/beat/NavratriBeatDetection.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Registry.hpp"

namespace zorvane {

NavratriBeatDetection* NavratriBeatDetection::Instance = nullptr;

NavratriBeatDetection::~NavratriBeatDetection()
{
    // An older instance must not clear the pointer once a newer one has taken it over.
    if (Instance == this) Instance = nullptr;
}

void NavratriBeatDetection::OnSubscribe()
{
    image.Reset(GetComponent<engine::Image>());
}

void NavratriBeatDetection::onSpectrum(std::span<const float> spectrum)
{
    for (float s : spectrum) {
        particleSpeed = s;
        // Fetched again for every band, so an image added or swapped after subscribing is picked
        // up; without one only particleSpeed changes.
        image.Reset(GetComponent<engine::Image>());
        if (!image) continue;
        // Not clamped: a band above 1/999 gives an alpha above 1.
        image->color.a = 999.0f * s;
        engine::Debug::Log("Navratri " + engine::FormatFloat(image->color.a));
    }
}

void NavratriBeatDetection::Reflect()
{
    engine::Registry::Define<NavratriBeatDetection>("NavratriBeatDetection").Base<BeatSpeedListener>();
}

} // namespace zorvane
