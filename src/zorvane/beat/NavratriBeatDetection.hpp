/*
 * Declares a spectrum listener that fades its object's image, taking the image when it subscribes;
 * the static pointer holds the instance that woke last.
 */
#pragma once

#include "engine/ui/Image.hpp"
#include "zorvane/beat/BeatSpeedListener.hpp"

namespace zorvane {

class NavratriBeatDetection : public BeatSpeedListener {
public:
    static NavratriBeatDetection* Instance;
    static void Reflect();
    engine::Ref<engine::Image> image;
    ~NavratriBeatDetection() override;
    void Awake() override { Instance = this; }
    void onSpectrum(std::span<const float> spectrum) override;

protected:
    void OnSubscribe() override;
};

} // namespace zorvane
