#pragma once

#include "platform/net/Download.hpp"
#include "platform/net/FetchTask.hpp"
#include "platform/net/ThemeBundle.hpp"

#include <cstdint>
#include <string>

namespace zorvane::platform {

// The user's bundle cache: $ZORVANE_BUNDLE_CACHE, else $XDG_CACHE_HOME/zorvane/bundles, else
// ~/.cache/zorvane/bundles; empty when none can be named.
[[nodiscard]] std::string DefaultBundleCacheFolder();

// A theme bundle fetched by address and version into a cache folder and unpacked there, checked
// entry by entry before anything is written. A bundle already in the cache is read from it
// without the network; a refused or cut download leaves nothing that looks cached. Polled like
// Download; destroying a running request cancels it and waits for its worker.
class BundleDownload {
public:
    BundleDownload(std::string cacheFolder, std::string address, std::int32_t version, DownloadOptions options = {},
                   BundleLimits limits = {});
    BundleDownload(const BundleDownload&) = delete;
    BundleDownload& operator=(const BundleDownload&) = delete;

    [[nodiscard]] bool IsDone() const { return m_task.IsDone(); }
    void Wait() { m_task.Wait(); }
    // Empty until done. Error names the address and the cause; empty on success.
    [[nodiscard]] const std::string& Error() const;
    [[nodiscard]] const std::string& Folder() const; // the unpacked bundle; empty on failure
    [[nodiscard]] const BundleManifest& Manifest() const { return m_manifest; }
    [[nodiscard]] bool FromCache() const { return IsDone() && m_fromCache; }

private:
    void Run(FetchControl& control);

    const std::string m_cacheFolder;
    const std::string m_address;
    const std::int32_t m_version;
    const DownloadOptions m_options;
    const BundleLimits m_limits;
    std::string m_error;
    std::string m_folder;
    BundleManifest m_manifest;
    bool m_fromCache = false;
    FetchTask m_task; // last: its worker writes the members above, and is joined before they go
};

} // namespace zorvane::platform
