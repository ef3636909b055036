/*
 * A click goes through the component, which fires its event only while interactable and enabled.
 */
#pragma once

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace zorvane::engine {

class Button final : public Component {
public:
    static void Reflect();
    Event<> onClick;
    bool interactable = true;
    void Click()
    {
        if (interactable && Enabled()) onClick.Invoke();
    }
};

} // namespace zorvane::engine
