#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace zorvane::testing {

// A test name from a case's description: words capitalised, numbers kept ("0.5" as "0p5", "-10" as
// "Minus10", two numbers in a row joined by "_"), everything else dropped. "turned 0, gravity
// (0, -10)" becomes "Turned0Gravity0_Minus10".
[[nodiscard]] std::string CaseName(std::string_view description);

// Names each case of a table test by what PrintTo (or operator<<) says of it.
struct PrintedName {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const
    {
        return CaseName(::testing::PrintToString(info.param));
    }
};

} // namespace zorvane::testing
