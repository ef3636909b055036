#pragma once

#include "engine/core/Binding.hpp"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <tuple>
#include <vector>

namespace zorvane::engine {

// An event with listeners added at run time and bindings set in the scene. Bindings run
// first, then listeners, in the order they were added. A listener that throws is logged
// and the others still run.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener listener)
    {
        m_listeners.emplace_back(++m_nextId, std::move(listener));
        return m_nextId;
    }
    void RemoveListener(int id)
    {
        std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
    }
    void RemoveAllListeners() { m_listeners.clear(); }
    [[nodiscard]] int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

    std::vector<Binding> bindings;

    void Invoke(Args... args) const
    {
        const Argument dynamic = DynamicArgument(args...);
        for (const Binding& binding : bindings) InvokeBinding(binding, dynamic);
        // Copied so listeners may add or remove listeners while being called.
        const auto listeners = m_listeners;
        for (const auto& entry : listeners) GuardedCall("Event listener", [&] { entry.second(args...); });
    }

private:
    static Argument DynamicArgument(const Args&... args)
    {
        if constexpr (sizeof...(Args) == 1) {
            using First = std::decay_t<std::tuple_element_t<0, std::tuple<Args...>>>;
            if constexpr (std::is_same_v<First, float>) return Argument::Float(args...);
            else if constexpr (std::is_same_v<First, std::string>) return Argument::Text(args...);
            else if constexpr (std::is_same_v<First, bool>) return Argument::Bool(args...);
        }
        return {};
    }

    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nextId = 0;
};

} // namespace zorvane::engine
