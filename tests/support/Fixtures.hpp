#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zorvane::testing {

struct Rgba {
    uint8_t r, g, b, a;
};

// Writes a PNG whose pixel (x, y) is colour(x, y); false if it could not be written.
bool WritePng(const std::string& path, int width, int height, const std::function<Rgba(int, int)>& colour);
// A fresh, empty folder under the test temp dir.
std::string TempFolder(const std::string& name);

// Runs step until done() holds, for up to two minutes; false if it never does. For a wait on
// another thread's work (a video finishing on the writer's threads): a loaded machine may
// starve those threads for a while, so a count of steps would not do as the bound.
bool StepUntil(const std::function<bool()>& done, const std::function<void()>& step);
// The names of a folder's entries, sorted.
[[nodiscard]] std::vector<std::string> FolderNames(const std::string& folder);
// A file's whole contents; empty when it cannot be read.
[[nodiscard]] std::string FileText(const std::string& path);
// The id of a process that has run and been reaped, so nothing runs under it now.
[[nodiscard]] int DeadProcessId();

} // namespace zorvane::testing
