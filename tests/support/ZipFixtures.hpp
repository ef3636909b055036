#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorvane::testing {

struct ZipEntry {
    std::string name;
    std::string content;
    std::uint32_t unixMode = 0; // 0: no Unix attributes
    bool store = false;         // stored, not compressed
};

// A zip archive in memory, entries in the order given, names exactly as given.
[[nodiscard]] std::vector<std::uint8_t> MakeZip(const std::vector<ZipEntry>& entries);

// A small valid theme bundle: one object "Sample" with a caption and one picture.
[[nodiscard]] std::vector<ZipEntry> SampleBundleEntries();

} // namespace zorvane::testing
