/*
 * Defines the coroutine type for timed routines and the things they can wait for. Each co_await
 * passes through an await_transform overload, which stores the wait in the promise and suspends;
 * handles and other awaitables are reduced to a WaitUntil condition. The owner polls Ready and
 * resumes the coroutine through its handle. Others see a routine just through the RoutineState it
 * shares with RoutineHandle.
 */
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace zorvane::engine {

// What a timed routine can wait for.
struct WaitSeconds {
    float seconds = 0.0f;
};
struct NextFrame {};
struct WaitUntil {
    std::function<bool()> ready;
};

struct RoutineState {
    bool done = false;
};

// A started routine, as seen by others: whether it has ended (finished or stopped).
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : m_state(std::move(state)) {}
    // A handle that was never given a routine counts as done, so waiting on it does not hang.
    [[nodiscard]] bool IsDone() const { return !m_state || m_state->done; }
    [[nodiscard]] const std::shared_ptr<RoutineState>& State() const { return m_state; }

private:
    std::shared_ptr<RoutineState> m_state;
};

template <class T>
concept Awaitable = requires(const T& t)
{
    {
        t.IsDone()
        } -> std::convertible_to<bool>;
};

// The return type of a timed routine: a C++20 coroutine that a behaviour starts and owns.
class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds, Until };
        Wait wait = Wait::None;
        int64_t frame = 0;
        double until = 0.0;
        std::function<bool()> ready;
        // Holds what the body threw, for the owner to look at once the routine has stopped.
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // The body does not start when the routine function is called, but at the first resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Stays suspended at the end, so done() and the stored error can still be read; the frame
        // lives until someone destroys it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(const RoutineHandle& handle)
        {
            // Copies the shared state, so the handle itself may go away during the wait.
            auto state = handle.State();
            return await_transform(WaitUntil{[state] { return !state || state->done; }});
        }
        template <Awaitable T>
        std::suspend_always await_transform(const T& request)
        {
            // Keeps a reference, so the request must outlive the wait. A temporary inside the
            // co_await expression does; the shared_ptr overload below keeps its object alive
            // itself.
            return await_transform(WaitUntil{[&request] { return request.IsDone(); }});
        }
        template <Awaitable T>
        std::suspend_always await_transform(const std::shared_ptr<T>& request)
        {
            return await_transform(WaitUntil{[request] { return !request || request->IsDone(); }});
        }

        [[nodiscard]] bool Ready() const;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            if (m_handle) m_handle.destroy();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~Routine()
    {
        if (m_handle) m_handle.destroy();
    }
    // Hands the coroutine over: the caller must now destroy it, and this Routine's destructor does
    // nothing.
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    Handle m_handle;
};

} // namespace zorvane::engine
