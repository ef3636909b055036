#pragma once

#include "platform/net/Download.hpp"
#include "platform/net/FetchTask.hpp"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvane::platform {

// A download kept in a cache folder under its address and version. When the folder already
// holds that pair the file is taken from it and the network is not touched; otherwise the body
// is fetched and stored under a temporary name, then renamed, so a reader never meets half a file.
// Polled like Download; destroying a running request cancels it and waits for its worker.
class CachedDownload {
public:
    CachedDownload(std::string cacheFolder, std::string address, std::int32_t version, DownloadOptions options = {});
    CachedDownload(const CachedDownload&) = delete;
    CachedDownload& operator=(const CachedDownload&) = delete;

    [[nodiscard]] bool IsDone() const { return m_task.IsDone(); }
    [[nodiscard]] float Progress() const { return m_task.Progress(); } // 0..1, 1 once done
    // All three read as empty/false until done. Error names the address and the cause.
    [[nodiscard]] const std::string& Error() const;
    [[nodiscard]] const std::string& Path() const; // the cached file; empty on failure
    [[nodiscard]] bool FromCache() const;

private:
    void Run(FetchControl& control);

    const std::string m_cacheFolder;
    const std::string m_address;
    const std::int32_t m_version;
    const DownloadOptions m_options;
    std::string m_error;
    std::string m_path;
    bool m_fromCache = false;
    FetchTask m_task; // last: its worker writes the members above, and is joined before they go
};

// The file name of an address and version in the cache: a hash of both, so that no address can
// name a place outside the folder, and ("A", 12) and ("A1", 2) stay apart.
[[nodiscard]] std::string CacheFileName(std::string_view address, std::int32_t version);

} // namespace zorvane::platform
