#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zorvane::fuzz {

// One input as a regular file the loaders can open by path: an in-memory file rewritten for
// every input, so no run touches the disk.
class InputFile {
public:
    InputFile();
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // Replaces the file's contents; the path to open them by.
    const std::string& Write(const uint8_t* data, size_t size);

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace zorvane::fuzz
