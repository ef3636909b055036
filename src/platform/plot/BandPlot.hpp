#pragma once

#include <array>
#include <string>
#include <vector>

namespace zorvane::platform {

struct BandPlotText {
    std::string title;                // drawn above the plot
    double nyquistHz = 22050;         // the top of the highest band; each band below spans half the one above
    std::vector<double> trackerBeats; // a second set of beats, marked below the bands
    bool showTracker = false;         // mark them, and say so in the legend
};

// Writes a PNG picture of 12 octave band levels over time: a time axis in seconds, each band
// labelled with its frequencies (lowest at the bottom, brighter is louder on a decibel scale),
// the given beat times marked, and a title. False with `error` set.
bool WriteBandPlot(const std::string& path, const std::vector<std::array<float, 12>>& frames,
                   const std::vector<double>& beatSeconds, int fps, const BandPlotText& text, std::string& error);

} // namespace zorvane::platform
