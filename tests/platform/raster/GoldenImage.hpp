#pragma once

#include "platform/raster/RgbaImage.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace zorvane::testing {

// Compares an image with tests/golden/<name>.png, channel by channel within `tolerance`.
// On a mismatch (or a missing golden) the image is written for inspection as
// <build>/golden-actual/<name>.actual.png, out of the source tree. With ZORVANE_UPDATE_GOLDEN=1 the image becomes the
// golden instead; look at every golden before accepting it.
[[nodiscard]] ::testing::AssertionResult MatchesGolden(const platform::RgbaImage& actual, const std::string& name,
                                                       int tolerance = 6);

[[nodiscard]] std::optional<platform::RgbaImage> ReadPng(const std::string& path);
[[nodiscard]] std::string GoldenDirectory();
[[nodiscard]] std::string ActualDirectory(); // where mismatches are written

} // namespace zorvane::testing
