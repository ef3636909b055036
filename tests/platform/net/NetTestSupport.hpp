#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace zorvane::testing {

// Polls `holds` every few milliseconds until it is true or `limit` has passed; a bounded wait
// for work on another thread, never a delay that a test's result depends on.
template <class Predicate>
[[nodiscard]] bool PollUntil(Predicate holds, std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!holds()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

inline ::testing::AssertionResult Mentions(const std::string& text, const std::string& part)
{
    if (text.find(part) != std::string::npos) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" does not mention \"" << part << "\"";
}

} // namespace zorvane::testing
