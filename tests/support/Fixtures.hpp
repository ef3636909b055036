#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zorvane::testing {

struct Rgba {
    uint8_t r, g, b, a;
};

// Writes a PNG whose pixel (x, y) is colour(x, y); false if it could not be written.
bool WritePng(const std::string& path, int width, int height, const std::function<Rgba(int, int)>& colour);
// A fresh, empty folder under the test temp dir.
std::string TempFolder(const std::string& name);

} // namespace zorvane::testing
