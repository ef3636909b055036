/*
 * Blinks an image by chaining tweens: each fade, when complete, starts the next one towards the
 * opposite alpha. The first fade goes to 0.
 */
#include "zorvane/decor/Blink.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Registry.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/Widgets.hpp"

namespace zorvane {
namespace {

constexpr float kMinFadeSeconds = 0.0f;
constexpr float kMaxFadeSeconds = 2.0f;

} // namespace

void Blink::Start()
{
    FadeStep(0.0f);
}

void Blink::OnDisable()
{
    // The tween would otherwise go on blinking an object that is switched off.
    m_fade.Kill();
}

void Blink::FadeStep(float alpha)
{
    engine::Image* image = GetComponent<engine::Image>();
    // Returning here also ends the chain, since no tween is left to call back.
    if (!image) {
        engine::Debug::Log("Blink: no image on '" + Owner().name + "'");
        return;
    }
    number = engine::Random::Range(kMinFadeSeconds, kMaxFadeSeconds);
    // The exact comparison works because alpha is only ever passed as the literal 0 or 1.
    const float next = alpha == 0.0f ? 1.0f : 0.0f;
    // The handle is replaced at every step, so OnDisable kills the fade now running.
    m_fade = engine::Tween::FadeTo(*image, alpha, number).OnComplete([self = engine::Ref<Blink>(this), next] {
        if (self) self->FadeStep(next);
    });
}

void Blink::Reflect()
{
    engine::Registry::Define<Blink>("Blink").Field("number", &Blink::number);
}

} // namespace zorvane
