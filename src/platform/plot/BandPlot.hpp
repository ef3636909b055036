#pragma once

#include <array>
#include <string>
#include <vector>

namespace zorvane::platform {

// Writes a PNG picture of 12 band levels over time (one column per frame, lowest band at
// the bottom, brighter is louder) with the given beat times marked; false with `error` set.
bool WriteBandPlot(const std::string& path, const std::vector<std::array<float, 12>>& frames,
                   const std::vector<double>& beatSeconds, int fps, std::string& error);

} // namespace zorvane::platform
