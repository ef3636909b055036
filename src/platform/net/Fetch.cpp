/*
 * Fetches the whole body of an address on the calling thread and turns failures into short cause
 * texts. Fetch catches what FetchAny throws, and FetchAny picks the route by scheme: FetchFile for
 * file paths, FetchHttp for http and https. FetchFile has CheckFile inspect the path, opens it,
 * inspects the open descriptor again and then reads in chunks, using the FetchControl to notice
 * cancellation and report progress.
 */
#include "platform/net/Fetch.hpp"

#include "platform/net/CurlFetch.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string_view>
#include <system_error>

namespace zorvane::platform {
namespace {

// Cancellation and progress are handled once per chunk, so this size sets how soon a file read
// reacts.
constexpr std::size_t kFileChunkBytes = 1 << 20;

// The scheme in lower case, or empty when the text does not start with "scheme://".
std::string SchemeOf(std::string_view address)
{
    const std::size_t end = address.find("://");
    // A match at 0, as in "://x", would leave an empty scheme, on which front() below is
    // undefined.
    if (end == std::string_view::npos || end == 0) return {};
    std::string scheme(address.substr(0, end));
    if (!std::isalpha(static_cast<unsigned char>(scheme.front()))) return {};
    for (char& c : scheme) {
        // The cctype functions are undefined for negative char values, hence the unsigned copy.
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(u));
    }
    return scheme;
}

bool OverLimit(std::uint64_t sizeBytes, const DownloadOptions& options)
{
    // With a limit of 100, a size of 100 passes and 101 does not. The sign is tested first, as the
    // cast would turn a negative limit into a huge one.
    return options.maxBytes > 0 && sizeBytes > static_cast<std::uint64_t>(options.maxBytes);
}

// A stat first, so that a directory or a FIFO is refused before anything can block on it.
std::string CheckFile(const std::string& path, const DownloadOptions& options)
{
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Tested before ec, which a missing file may set as well; the order keeps the plain wording.
    if (status.type() == std::filesystem::file_type::not_found) return "no such file";
    if (ec) return "cannot read: " + ec.message();
    if (std::filesystem::is_directory(status)) return "is a directory";
    if (!std::filesystem::is_regular_file(status)) return "not a regular file";
    const std::uintmax_t sizeBytes = std::filesystem::file_size(path, ec);
    // A failed size query is let through here; the read loop applies the limit to the bytes it
    // gets.
    if (!ec && OverLimit(sizeBytes, options)) return TooLargeText(options.maxBytes);
    return {};
}

FetchResult FetchFile(const std::string& path, const DownloadOptions& options, FetchControl& control)
{
    if (path.empty() || path.front() != '/') return {{}, "not an absolute file path"};
    if (std::string error = CheckFile(path, options); !error.empty()) return {{}, std::move(error)};
    if (!options.readFiles) return {};
    // Non-blocking and checked again once open: the path may have become a FIFO since.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Saved at once, since later calls may change errno.
        const int error = errno;
        return {{}, error == ENOENT ? "no such file" : "cannot open: " + std::generic_category().message(error)};
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return {{}, "not a regular file"};
    }
    // From here the FILE owns fd and fclose closes it. If fdopen fails, the null pointer never
    // runs its deleter, so fd must be closed by hand.
    const std::unique_ptr<FILE, int (*)(FILE*)> file(::fdopen(fd, "rb"), &std::fclose);
    if (!file) {
        ::close(fd);
        return {{}, "out of memory"};
    }
    std::error_code ec;
    const std::uintmax_t expectedBytes = std::filesystem::file_size(path, ec);
    // -1 tells ReportProgress that the total is unknown, which keeps Progress at 0.
    const std::int64_t totalBytes = ec ? -1 : static_cast<std::int64_t>(expectedBytes);
    FetchResult result;
    if (totalBytes > 0) result.bytes.reserve(static_cast<std::size_t>(totalBytes));
    std::vector<std::uint8_t> chunk(kFileChunkBytes);
    for (;;) {
        // Returns a fresh result, so the bytes read so far are dropped and a failure carries none.
        if (control.Cancelled()) return {{}, "cancelled"};
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (got > 0) {
            // The file may have grown since the size check.
            if (OverLimit(result.bytes.size() + got, options)) return {{}, TooLargeText(options.maxBytes)};
            result.bytes.insert(result.bytes.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(got));
            control.ReportProgress(static_cast<std::int64_t>(result.bytes.size()), totalBytes);
        }
        // fread comes back short only at the end or on an error, and ferror below tells the two
        // apart. A file of exactly one chunk takes a second round that gets 0 bytes.
        if (got < chunk.size()) break;
    }
    if (std::ferror(file.get())) return {{}, "read failed"};
    return result;
}

FetchResult FetchAny(const std::string& address, const DownloadOptions& options, FetchControl& control)
{
    const std::string scheme = SchemeOf(address);
    if (scheme.empty()) return {{}, "not an address (no scheme)"};
    // Everything after "file://" is the raw path: the module forms "File://" + path unescaped.
    if (scheme == "file") return FetchFile(address.substr(scheme.size() + 3), options, control);
    if (scheme == "http" || scheme == "https") return FetchHttp(address, options, control);
    return {{}, "unsupported scheme \"" + scheme + "\""};
}

} // namespace

std::string FilePathOf(const std::string& address)
{
    const std::string scheme = SchemeOf(address);
    return scheme == "file" ? address.substr(scheme.size() + 3) : std::string();
}

std::string TooLargeText(std::int64_t maxBytes)
{
    return "larger than " + std::to_string(maxBytes) + " bytes";
}

FetchResult Fetch(const std::string& address, const DownloadOptions& options, FetchControl& control)
{
    // bad_alloc derives from std::exception, so its handler must come first to give its own text.
    try {
        return FetchAny(address, options, control);
    } catch (const std::bad_alloc&) {
        return {{}, "out of memory"};
    } catch (const std::exception& e) {
        return {{}, e.what()};
    }
}

} // namespace zorvane::platform
