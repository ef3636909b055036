/*
 * Helpers for tests that touch the file system, child processes or other threads: they write PNG
 * files, hand out scratch folders, read results back and wait for a condition. Scratch folders
 * share one root per process, created on first use and deleted at normal exit.
 */
#include "support/Fixtures.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zorvane::testing {

bool WritePng(const std::string& path, int width, int height, const std::function<Rgba(int, int)>& colour)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = colour(x, y);
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    // The first zero keeps the 8-bit samples as they are; the second is the row stride, which
    // tells libpng that rows are packed width * 4 bytes apart.
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

namespace {

// CTest runs tests as separate processes side by side, so each process gets its own root,
// removed when the process ends.
class ProcessTempRoot {
public:
    ProcessTempRoot()
        : m_root(std::filesystem::path(::testing::TempDir()) / ("zorvane_tests_" + std::to_string(::getpid())))
    {}
    ~ProcessTempRoot()
    {
        // The overload taking an error code reports failure without throwing, which matters
        // because an exception leaving a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    [[nodiscard]] const std::filesystem::path& Path() const { return m_root; }

private:
    std::filesystem::path m_root;
};

} // namespace

std::string TempFolder(const std::string& name)
{
    static const ProcessTempRoot root;
    const std::filesystem::path dir = root.Path() / name;
    // Asking for the same name twice empties the folder handed out before.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order, so sorting makes the result comparable.
    std::sort(names.begin(), names.end());
    return names;
}

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

int DeadProcessId()
{
    const pid_t child = ::fork();
    // _exit skips static destructors; a plain exit in the child could delete the temp root the
    // parent still uses.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

bool StepUntil(const std::function<bool()>& done, const std::function<void()>& step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
        // The limit is checked between steps, so a step that blocks is not cut short.
        if (std::chrono::steady_clock::now() > deadline) return false;
        step();
    }
    return true;
}

} // namespace zorvane::testing
