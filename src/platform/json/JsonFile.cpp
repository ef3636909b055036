/*
 * Turns a JSON file or string into a parsed value, or into an error text that starts with where
 * the JSON came from. ReadJsonFile checks and reads the file under a size cap, then passes the
 * text to ParseJsonText with the path as origin. There the library's exceptions are caught, and
 * Position and Reason rebuild their message.
 */
#include "platform/json/JsonFile.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvane::platform {
namespace {

// Closes the descriptor on every return path; created only once open has succeeded.
struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

// nlohmann reports a byte offset; people look for a line and a column.
std::string Position(const std::string& text, size_t byte)
{
    byte = std::min(byte, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < byte; ++i)
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    // Both numbers start at 1 and the column counts bytes. In "{", newline, two spaces, "x", the x
    // is byte 4 and its line starts at 2, which gives 2:3.
    return std::to_string(line) + ":" + std::to_string(byte - lineStart + 1);
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." keeps
// only what follows the position.
std::string Reason(const std::string& what)
{
    const size_t colon = what.find(": ");
    return colon == std::string::npos ? what : what.substr(colon + 2);
}

} // namespace

std::optional<nlohmann::json> ParseJsonText(const std::string& text, const std::string& origin, std::string& error)
{
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The offset is one past the byte that failed.
        error = origin + ":" + Position(text, e.byte > 0 ? e.byte - 1 : 0) + ": " + Reason(e.what());
    } catch (const nlohmann::json::exception& e) {
        error = origin + ": " + Reason(e.what());
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& path, std::string& error, size_t maxBytes)
{
    // O_NONBLOCK keeps open from waiting on a FIFO that has no writer, so that fstat gets the
    // chance to reject it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path + ": cannot be opened: " + std::strerror(errno);
        return std::nullopt;
    }
    const FileCloser closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = path + ": not a regular file";
        return std::nullopt;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = path + ": cannot be read: " + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        // Checked again because the file may have grown since fstat, or report size 0 as many
        // /proc files do. Exactly maxBytes is still accepted.
        if (text.size() + static_cast<size_t>(got) > maxBytes) {
            error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
            return std::nullopt;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    return ParseJsonText(text, path, error);
}

} // namespace zorvane::platform
