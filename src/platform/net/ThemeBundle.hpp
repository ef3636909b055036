#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvane::platform {

// A theme bundle is a zip archive of data only: bundle.json, one prefab file (scene-format JSON)
// per theme object, and their pictures (SVG, PNG, JPEG, WebP). bundle.json:
//   {"format": 1, "objects": {"AutumnLeaves": "AutumnLeaves/AutumnLeaves.json"}}
struct BundleManifest {
    int format = 1;
    std::map<std::string, std::string> objects; // theme object name -> prefab path inside the bundle
};

struct BundleLimits {
    std::int64_t maxEntries = 4096;
    std::uint64_t maxEntryBytes = std::uint64_t{64} << 20;
    std::uint64_t maxTotalBytes = std::uint64_t{256} << 20;
    double maxRatio = 200.0;                                // uncompressed / compressed, past which it is a bomb
    std::uint64_t ratioFloorBytes = std::uint64_t{1} << 16; // smaller entries may compress as they like
};

inline constexpr int kBundleFormat = 1;

// What a bundle's pictures may cost together, read from their headers before any is decoded.
inline constexpr int kMaxBundlePictureSide = 4096;
inline constexpr std::uint64_t kMaxBundlePixels = 64'000'000;     // decoded pixels of all its pictures
inline constexpr std::uint64_t kMaxBundleFilterWork = 32'000'000; // SVG filter pixel passes of all its SVGs

// Checks every entry of an archive held in memory and, only if all pass, writes it into `folder`
// (which must not exist): under a temporary name beside it, renamed when complete and checked as
// CheckBundleFolder does. Refused: absolute paths, "..", symbolic links, duplicate names, entries
// other than data, encrypted entries, too many entries, an entry or a total over the limits, and
// compression ratios that mark a zip bomb. Returns the reason, or empty on success.
[[nodiscard]] std::string UnpackThemeBundle(const std::vector<std::uint8_t>& archive, const std::string& folder,
                                            const BundleLimits& limits = {});

// Reads bundle.json of an unpacked bundle and checks that every prefab parses, that its pictures
// stay within the budget above (from their headers) and (unless told not to, for a bundle already
// checked when it was unpacked) that every picture decodes. Nullopt with `error` set otherwise.
[[nodiscard]] std::optional<BundleManifest> CheckBundleFolder(const std::string& folder, std::string& error,
                                                              bool decodePictures = true);

// Packs a folder laid out as a bundle into `zipPath` (written under a temporary name, then
// renamed; never over an existing file), after checking it as the loader would. Returns the reason, or empty on
// success.
[[nodiscard]] std::string PackThemeBundle(const std::string& folder, const std::string& zipPath);

// Reads a whole regular file (at most `maxBytes`); false with `error` set otherwise.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes, std::string& error,
                                 std::uint64_t maxBytes);

} // namespace zorvane::platform
