/*
 * Checks that a zipped theme bundle is unpacked whole or refused without a trace, and that a good
 * one survives being unpacked, checked, packed and unpacked again. UnpackThemeBundle and
 * PackThemeBundle return an empty string on success and a reason otherwise. Most hostile cases
 * take the sample entries and spoil one thing through With or Replacing. After a refusal the disk
 * is examined as well, because the message alone would not reveal files left behind.
 */
#include "platform/net/ThemeBundle.hpp"

#include "platform/net/NetTestSupport.hpp"
#include "support/Fixtures.hpp"
#include "support/ZipFixtures.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;
using zorvane::testing::Mentions;
using zorvane::testing::ZipEntry;

// The extra entries go last, so the list is good up to the bad one, and an unpacker that wrote as
// it read would leave files to be found.
std::vector<ZipEntry> With(std::vector<ZipEntry> extra)
{
    std::vector<ZipEntry> entries = zorvane::testing::SampleBundleEntries();
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
}

// A name that matches no entry changes nothing; the sample would then unpack and the case fail,
// which exposes a misspelt name.
std::vector<ZipEntry> Replacing(const std::string& name, const std::string& content)
{
    std::vector<ZipEntry> entries = zorvane::testing::SampleBundleEntries();
    for (ZipEntry& e : entries)
        if (e.name == name) e.content = content;
    return entries;
}

// `reason` is a part of the expected message. Empty `entries` stand for bytes that are no archive
// at all.
struct HostileCase {
    const char* label;
    std::vector<ZipEntry> entries;
    const char* reason;
};

TEST(ThemeBundle, RefusesHostileArchivesAndWritesNothing)
{
    const std::string zeros(4 << 20, '\0');
    std::vector<ZipEntry> many = zorvane::testing::SampleBundleEntries();
    // These 40 entries alone exceed the limit of 32, however many the sample has.
    for (int i = 0; i < 40; ++i) many.push_back({"Sample/p" + std::to_string(i) + ".json", "{}"});
    // "sample/DOT.svg" counts as a duplicate of "Sample/dot.svg", so names are compared without
    // regard to case. The large entry is 70000 spaces and "{}", 70002 bytes of valid JSON, which
    // leaves its size as the only thing wrong.
    const std::vector<HostileCase> cases = {
        {"absolute path", With({{"/etc/zorvane.json", "{}"}}),
         "entry \"/etc/zorvane.json\" is not a plain relative path"},
        {"climbing path", With({{"Sample/../../evil.json", "{}"}}), "is not a plain relative path"},
        {"backslash path", With({{"..\\evil.json", "{}"}}), "is not a plain relative path"},
        {"symbolic link", With({{"Sample/link.svg", "/etc/passwd", S_IFLNK | 0777}}),
         "entry \"Sample/link.svg\" is a symbolic link"},
        {"duplicate name", With({{"sample/DOT.svg", "<svg/>"}}), "entry \"sample/DOT.svg\" appears twice"},
        {"code", With({{"Sample/run.sh", "rm -rf ~"}}), "entry \"Sample/run.sh\" is not data a bundle may hold"},
        {"too many entries", many, "entries, over the limit of 32"},
        {"entry too large", With({{"Sample/big.json", std::string(70000, ' ') + "{}", 0, true}}),
         "entry \"Sample/big.json\" unpacks to 70002 bytes, over the limit of 65536"},
        {"zip bomb", With({{"Sample/bomb.json", zeros}}), "as a zip bomb is"},
        {"no bundle.json", {{"Sample/Sample.json", "{}"}}, "bundle.json: cannot be opened"},
        {"malformed bundle.json", Replacing("bundle.json", "{\"format\": 1, "), "bundle.json:1:"},
        {"bundle.json of another shape", Replacing("bundle.json", R"({"format": 1, "objects": []})"),
         "bundle.json is malformed"},
        {"newer format", Replacing("bundle.json", R"({"format": 2, "objects": {"S": "Sample/Sample.json"}})"),
         "bundle.json has format 2"},
        {"prefab that does not parse", Replacing("Sample/Sample.json", "{\"name\": [}"),
         "the prefab of \"Sample\" does not parse: Sample/Sample.json:1:"},
        {"prefab outside the bundle", Replacing("bundle.json", R"({"format": 1, "objects": {"S": "../S.json"}})"),
         "object \"S\" must name a prefab path inside the bundle"},
        {"picture that does not decode", Replacing("Sample/dot.svg", "<svg"),
         "the picture Sample/dot.svg does not decode"},
        {"not a zip", {}, "not a zip archive"},
    };
    const BundleLimits limits{.maxEntries = 32, .maxEntryBytes = 65536, .maxTotalBytes = 1 << 20};
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string parent = zorvane::testing::TempFolder("bundle_hostile");
        // The stand-alone bytes begin with the same two letters as a zip, so looking at those
        // alone would not be enough to refuse them.
        std::vector<std::uint8_t> bytes =
            c.entries.empty() ? std::vector<std::uint8_t>{'P', 'K', 1, 2} : zorvane::testing::MakeZip(c.entries);
        // The bomb's 4 MiB entry would exceed the 65536 bytes of `limits` and could be refused for
        // plain size, so that case uses the default limits.
        const std::string reason = UnpackThemeBundle(bytes, parent + "/cache/theme.bundle",
                                                     c.label == std::string("zip bomb") ? BundleLimits{} : limits);
        EXPECT_TRUE(Mentions(reason, c.reason));
        // Nothing under the final name, nothing left beside it, nothing outside.
        std::error_code ec;
        EXPECT_FALSE(fs::exists(parent + "/cache/theme.bundle"));
        // `cache` may have been created, but must hold nothing, not even a partial folder under
        // another name. If is_empty meets an error it returns false, which fails the check.
        EXPECT_TRUE(!fs::exists(parent + "/cache") || fs::is_empty(parent + "/cache", ec));
        // "Sample/../../evil.json" would land in `cache`, where the check above finds it; this one
        // looks a folder higher.
        EXPECT_FALSE(fs::exists(parent + "/evil.json"));
    }
}

TEST(ThemeBundle, UnpacksAGoodBundleAndPacksAFolderBackIntoOne)
{
    const std::string parent = zorvane::testing::TempFolder("bundle_good");
    const std::string folder = parent + "/theme.bundle";
    ASSERT_EQ(UnpackThemeBundle(zorvane::testing::MakeZip(zorvane::testing::SampleBundleEntries()), folder), "");
    std::string error;
    const auto manifest = CheckBundleFolder(folder, error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->objects, (std::map<std::string, std::string>{{"Sample", "Sample/Sample.json"}}));
    EXPECT_TRUE(fs::is_regular_file(folder + "/Sample/dot.svg"));
    // The target already holds the good bundle, so a refused archive must not clean it away; the
    // next check confirms that its files remain.
    EXPECT_TRUE(Mentions(UnpackThemeBundle({'P', 'K', 9}, folder), "not a zip archive"))
        << "an existing folder is kept";
    EXPECT_TRUE(fs::is_regular_file(folder + "/bundle.json"));

    ASSERT_EQ(PackThemeBundle(folder, parent + "/repacked.zip"), "");
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ReadWholeFile(parent + "/repacked.zip", bytes, error, 1 << 20)) << error;
    ASSERT_EQ(UnpackThemeBundle(bytes, parent + "/again.bundle"), "");
    EXPECT_TRUE(fs::is_regular_file(parent + "/again.bundle/Sample/Sample.json"));
    // Added after the round trip, which needs a clean folder. The link ends in .json, like files
    // the bundle does hold, so the refusal must come from its being a link and not from its
    // extension.
    fs::create_symlink("/etc/passwd", folder + "/Sample/link.json");
    EXPECT_TRUE(Mentions(PackThemeBundle(folder, parent + "/bad.zip"), "is a symbolic link"));
    EXPECT_FALSE(fs::exists(parent + "/bad.zip"));
}

} // namespace
} // namespace zorvane::platform
