#pragma once

#include "engine/core/Binding.hpp"
#include "engine/core/Guard.hpp"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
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
        for (auto& entry : m_listeners)
            if (entry.first == id) entry.second = nullptr;
        Compact();
    }
    void RemoveAllListeners()
    {
        for (auto& entry : m_listeners) entry.second = nullptr;
        Compact();
    }
    [[nodiscard]] int ListenerCount() const
    {
        return static_cast<int>(std::count_if(m_listeners.begin(), m_listeners.end(),
                                              [](const auto& entry) { return entry.second != nullptr; }));
    }

    std::vector<Binding> bindings;

    // Listeners added while the event runs wait for the next call; removed ones are skipped.
    // Nothing is copied or allocated per call: the event fires every frame.
    void Invoke(Args... args)
    {
        const Argument dynamic = DynamicArgument(args...);
        for (const Binding& binding : bindings) InvokeBinding(binding, dynamic);
        ++m_depth;
        const size_t count = m_listeners.size();
        for (size_t i = 0; i < count; ++i) {
            // A deque keeps the element in place even if a listener adds another.
            const Listener& listener = m_listeners[i].second;
            if (listener) Guard("event listener", [&] { listener(args...); });
        }
        --m_depth;
        Compact();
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

    void Compact()
    {
        if (m_depth == 0) std::erase_if(m_listeners, [](const auto& entry) { return entry.second == nullptr; });
    }

    std::deque<std::pair<int, Listener>> m_listeners;
    int m_nextId = 0;
    int m_depth = 0;
};

} // namespace zorvane::engine
