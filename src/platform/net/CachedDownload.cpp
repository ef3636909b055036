/*
 * Downloads one file per address and version into a cache folder and afterwards serves it from
 * there. Run, on the task's worker, returns at once when the target file exists; otherwise it
 * fetches the bytes and passes them to Store, which writes a temporary file, flushes it and
 * renames it into place. Helpers report failure as text, with an empty string meaning success. The
 * accessors show the worker's results only once the request is done.
 */
#include "platform/net/CachedDownload.hpp"

#include "platform/file/OwnedName.hpp"
#include "platform/net/Fetch.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;

const std::string kNothing;

// FNV-1a, 64 bits: stable across builds and runs, unlike std::hash, so the cache survives updates.
std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash = 0xcbf29ce484222325ULL)
{
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Closes the descriptor on every early return; -1 means there is nothing to close.
struct FileDescriptor {
    int fd = -1;
    ~FileDescriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

std::string SystemError(const char* what, int error)
{
    return std::string(what) + ": " + std::generic_category().message(error);
}

std::string WriteAll(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    // O_EXCL makes the open fail if the name already exists, so another writer's file is never
    // overwritten.
    FileDescriptor file{::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644)};
    if (file.fd < 0) return SystemError("cannot create the cache file", errno);
    std::size_t written = 0;
    // A write may accept only part of the data: if 4096 of 10000 bytes go through, the next call
    // starts at 4096 and asks for 5904.
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return SystemError("cannot write the cache file", errno);
        written += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the final name never points at a short file after a crash.
    if (::fsync(file.fd) != 0) return SystemError("cannot write the cache file", errno);
    // Ownership is taken back first, so the destructor does not close the same descriptor twice,
    // and a failing close can still be reported.
    const int fd = std::exchange(file.fd, -1);
    if (::close(fd) != 0) return SystemError("cannot write the cache file", errno);
    return {};
}

std::string Store(const fs::path& target, const std::vector<std::uint8_t>& bytes)
{
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) return "cannot create the cache folder: " + ec.message();
    RemoveStaleParts(target.parent_path().string());
    // Unique per request, so two requests for one key never write the same temporary file.
    const fs::path temporary = target.parent_path() / OwnedName(target.filename().string());
    std::string error = WriteAll(temporary, bytes);
    if (error.empty()) {
        // The temporary file sits in the target's own folder, so the rename stays on one file
        // system and replaces an existing target in one step.
        fs::rename(temporary, target, ec);
        if (ec) error = "cannot store the cache file: " + ec.message();
    }
    // The message is already copied into error, so reusing ec here does not lose the first cause.
    if (!error.empty()) fs::remove(temporary, ec);
    return error;
}

} // namespace

std::string CacheFileName(std::string_view address, std::int32_t version)
{
    // The separator keeps ("A", 12) and ("A1", 2) apart; it cannot occur in a version's digits.
    const std::uint64_t hash = Fnv1a(std::to_string(version), Fnv1a(std::string_view("\0", 1), Fnv1a(address)));
    // Sixteen hex digits, ".cache" and the terminator take 23 of the 32 characters.
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.cache", static_cast<unsigned long long>(hash));
    return name;
}

CachedDownload::CachedDownload(std::string cacheFolder, std::string address, std::int32_t version,
                               DownloadOptions options)
    : m_cacheFolder(std::move(cacheFolder)),
      m_address(std::move(address)),
      m_version(version),
      m_options(options),
      m_task([this](FetchControl& control) { Run(control); })
{}

void CachedDownload::Run(FetchControl& control)
{
    try {
        if (m_cacheFolder.empty()) {
            m_error = m_address + ": no cache folder";
            return;
        }
        const fs::path target = fs::path(m_cacheFolder) / CacheFileName(m_address, m_version);
        std::error_code ec;
        if (fs::is_regular_file(target, ec)) {
            m_path = target.string();
            m_fromCache = true;
            return;
        }
        FetchResult result = Fetch(m_address, m_options, control);
        // Store runs only after a successful fetch and reports through the same field, so m_path
        // is set only when the file is in place.
        if (result.error.empty()) result.error = Store(target, result.bytes);
        if (result.error.empty()) m_path = target.string();
        else m_error = m_address + ": " + result.error;
    } catch (const std::exception& e) {
        m_error = m_address + ": " + e.what();
    }
}

const std::string& CachedDownload::Error() const
{
    return IsDone() ? m_error : kNothing;
}

const std::string& CachedDownload::Path() const
{
    return IsDone() ? m_path : kNothing;
}

bool CachedDownload::FromCache() const
{
    return IsDone() && m_fromCache;
}

} // namespace zorvane::platform
