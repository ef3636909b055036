/*
 * Resolves a theme bundle to an unpacked folder on disk, from the cache when a usable copy exists
 * and over the network otherwise. The constructor hands Run to the task's worker, which looks in
 * the cache, fetches, unpacks and checks in that order and stops at the first failure. Run leaves
 * its outcome in plain members, so the Error and Folder accessors give an empty string until the
 * task is done.
 */
#include "platform/net/BundleDownload.hpp"

#include "platform/file/OwnedName.hpp"
#include "platform/net/CachedDownload.hpp"
#include "platform/net/Fetch.hpp"

#include <cstdlib>
#include <filesystem>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;

// Error and Folder return references, so the empty answer needs an object that outlives the call.
const std::string kNothing;

// An unset variable and an empty one both come back as an empty string, so callers test only for
// empty.
std::string FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? std::string(value) : std::string();
}

} // namespace

std::string DefaultBundleCacheFolder()
{
    if (std::string own = FromEnvironment("ZORVANE_BUNDLE_CACHE"); !own.empty()) return own;
    // A relative XDG_CACHE_HOME is skipped and HOME is tried next; the bundle-specific variable
    // above is taken as it stands.
    if (std::string xdg = FromEnvironment("XDG_CACHE_HOME"); !xdg.empty() && xdg.front() == '/')
        return xdg + "/zorvane/bundles";
    if (std::string home = FromEnvironment("HOME"); !home.empty()) return home + "/.cache/zorvane/bundles";
    return {};
}

BundleDownload::BundleDownload(std::string cacheFolder, std::string address, std::int32_t version,
                               DownloadOptions options, BundleLimits limits)
    : m_cacheFolder(std::move(cacheFolder)),
      m_address(std::move(address)),
      m_version(version),
      m_options(options),
      m_limits(limits),
      m_task([this](FetchControl& control) { Run(control); })
{}

void BundleDownload::Run(FetchControl& control)
{
    try {
        if (m_cacheFolder.empty()) {
            m_error = m_address + ": no cache folder";
            return;
        }
        // What killed fetches left in the cache goes, whether or not this one fetches.
        RemoveStaleParts(m_cacheFolder);
        // The name's ".cache" ending is swapped for ".bundle", so 00000000000000ff.cache becomes
        // 00000000000000ff.bundle and cannot clash with a plain download of the same address and
        // version.
        const fs::path folder =
            fs::path(m_cacheFolder) / fs::path(CacheFileName(m_address, m_version)).replace_extension(".bundle");
        std::error_code ec;
        std::string error;
        if (fs::is_directory(folder, ec)) {
            // Checked entry by entry and picture by picture when it was unpacked.
            if (auto manifest = CheckBundleFolder(folder.string(), error, false)) {
                m_manifest = std::move(*manifest);
                m_folder = folder.string();
                m_fromCache = true;
                return;
            }
            // Damaged since (a disk error, a hand edit): fetch it again rather than fail for good.
            fs::remove_all(folder, ec);
        }
        // Only the parent is created here; the bundle's own folder is left to the unpacking step.
        fs::create_directories(folder.parent_path(), ec);
        if (ec) {
            m_error = m_address + ": cannot create the cache folder: " + ec.message();
            return;
        }
        FetchResult fetched = Fetch(m_address, m_options, control);
        if (!fetched.error.empty()) {
            m_error = m_address + ": " + fetched.error;
            return;
        }
        if (error = UnpackThemeBundle(fetched.bytes, folder.string(), m_limits); !error.empty()) {
            m_error = m_address + ": " + error;
            return;
        }
        // The manifest is read back from the unpacked folder, and m_folder is set only once that
        // succeeds.
        if (auto manifest = CheckBundleFolder(folder.string(), error, false)) {
            m_manifest = std::move(*manifest);
            m_folder = folder.string();
        } else {
            m_error = m_address + ": " + error;
        }
    } catch (const std::exception& e) {
        m_error = m_address + ": " + e.what();
    }
}

const std::string& BundleDownload::Error() const
{
    return IsDone() ? m_error : kNothing;
}

const std::string& BundleDownload::Folder() const
{
    return IsDone() ? m_folder : kNothing;
}

} // namespace zorvane::platform
