#pragma once

#include "engine/animation/AnimatorController.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace zorvane::engine {

struct ClipWalk;

// Plays the states of a controller on its own object and its descendants. It starts the
// default state from its beginning whenever its object becomes active, and forgets its
// state and parameters when deactivated, so hiding and showing an object restarts its
// animation. It advances once a frame after the routines and tweens, only while active.
class Animator final : public Behaviour, public Ticker {
public:
    AnimatorController controller; // set by the scene ("controller")

    ~Animator() override;

    // Another state starts from its beginning; the current state's name (or "") plays it on
    // without changing its time.
    void Play(const std::string& stateName);
    // A state ("" = the current one) from a normalized time 0..1. Layer -1 is all layers;
    // this animator has the one layer 0.
    void Play(const std::string& stateName, int layer, float normalizedTime);
    void SetFloat(const std::string& name, float value);
    [[nodiscard]] float GetFloat(const std::string& name) const;
    [[nodiscard]] std::string CurrentStateName() const; // "" while nothing plays
    [[nodiscard]] float NormalizedTime() const;         // 0..1 through the current clip

    void OnEnable() override;
    void OnDisable() override;
    void Tick(float deltaTime) override;

private:
    [[nodiscard]] const AnimatorState* Current() const;
    [[nodiscard]] std::optional<float> Parameter(std::string_view name) const;
    [[nodiscard]] float Rate(const AnimatorState& state) const;
    [[nodiscard]] bool CanPlay(const std::string& stateName) const;
    void StartState(int index, float time);
    void WriteCurves();
    void FireEvents(const AnimatorState& state, const ClipWalk& walk, unsigned serial);
    void ReportMissingTarget(const std::string& path);
    void Detach();

    std::map<std::string, float, std::less<>> m_values; // parameters set since the last reset
    int m_state = -1;
    float m_time = 0.0f;
    bool m_passStarting = false; // the next tick counts an event exactly at m_time
    unsigned m_serial = 0;       // bumped whenever playback restarts or resets
    Engine* m_engine = nullptr;  // where this is registered as a ticker
    std::set<std::string, std::less<>> m_reportedPaths;
};

// Registers "Animator" so scenes can name it.
void RegisterAnimationTypes();

} // namespace zorvane::engine
