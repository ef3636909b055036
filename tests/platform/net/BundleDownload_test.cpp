/*
 * Runs BundleDownload against a local HTTP server and a temp cache, checking what it unpacks,
 * reuses and refuses. Fetch waits for each request to finish, so the tests read settled results,
 * and the server's hit counts tell a cached answer from a network one. The last test stands apart:
 * it changes environment variables to check the default cache folder, then restores them.
 */
#include "platform/net/BundleDownload.hpp"

#include "platform/net/NetTestSupport.hpp"
#include "support/Fixtures.hpp"
#include "support/LocalHttpServer.hpp"
#include "support/ZipFixtures.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace zorvane::platform {
namespace {

namespace fs = std::filesystem;
using zorvane::testing::Mentions;
using zorvane::testing::ZipEntry;

std::string AsText(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::string Bomb()
{
    std::vector<ZipEntry> entries = zorvane::testing::SampleBundleEntries();
    // 4 << 20 is 4194304 equal bytes, a run that deflate shrinks to a tiny fraction. The other
    // entries are those of the bundle that loads normally.
    entries.push_back({"Sample/bomb.json", std::string(4 << 20, ' ')});
    return AsText(zorvane::testing::MakeZip(entries));
}

class BundleDownloadFromServer : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test waits on a server that
    // never started.
    void SetUp() override { ASSERT_TRUE(m_server.Listening()); }

    std::unique_ptr<BundleDownload> Fetch(const std::string& address, std::int32_t version,
                                          DownloadOptions options = {.timeoutSeconds = 5.0})
    {
        auto request = std::make_unique<BundleDownload>(m_cache, address, version, options);
        request->Wait();
        return request;
    }
    [[nodiscard]] bool CacheHoldsNothing() const
    {
        std::error_code ec;
        // A cache folder that was never created counts as empty. If it cannot be read, is_empty
        // returns false and the check fails.
        return !fs::exists(m_cache) || fs::is_empty(m_cache, ec);
    }

    // Must stay declared above m_server: members are initialised in order of declaration, and the
    // server's table reads this one.
    const std::string m_bundle = AsText(zorvane::testing::MakeZip(zorvane::testing::SampleBundleEntries()));
    const std::string m_cache = zorvane::testing::TempFolder("bundle_download") + "/cache";
    zorvane::testing::LocalHttpServer m_server{{
        {"/theme.zip", {.body = m_bundle}},
        {"/missing", {.status = 404, .body = "not here"}},
        {"/cut.zip", {.body = m_bundle, .stallHalfway = true}},
        {"/bomb.zip", {.body = Bomb()}},
        {"/to-file", {.status = 302, .location = "file:///etc/passwd"}},
    }};
};

TEST_F(BundleDownloadFromServer, UnpacksOnceAndThenReadsTheCacheWithoutTheNetwork)
{
    const auto first = Fetch(m_server.Url("/theme.zip"), 0);
    ASSERT_EQ(first->Error(), "");
    EXPECT_FALSE(first->FromCache());
    EXPECT_TRUE(fs::is_regular_file(first->Folder() + "/Sample/Sample.json"));
    EXPECT_EQ(first->Manifest().objects.at("Sample"), "Sample/Sample.json");
    const auto second = Fetch(m_server.Url("/theme.zip"), 0);
    EXPECT_EQ(second->Error(), "");
    EXPECT_TRUE(second->FromCache());
    EXPECT_EQ(second->Folder(), first->Folder());
    EXPECT_EQ(m_server.Hits("/theme.zip"), 1);
    // The version takes part in the cache lookup, so the same address with version 1 goes back to
    // the network.
    EXPECT_EQ(Fetch(m_server.Url("/theme.zip"), 1)->Error(), "") << "another version is another bundle";
    EXPECT_EQ(m_server.Hits("/theme.zip"), 2);
}

TEST_F(BundleDownloadFromServer, FailuresAndRefusalsLeaveNothingCached)
{
    struct Case {
        std::string path, error;
        DownloadOptions options;
    };
    const std::vector<Case> cases = {
        {"/missing", "HTTP 404", {.timeoutSeconds = 5.0}},
        // The server stalls halfway for good, so any limit times out; a short one keeps the test short.
        {"/cut.zip", "timed out", {.timeoutSeconds = 0.25}},
        {"/bomb.zip", "as a zip bomb is", {.timeoutSeconds = 5.0}},
        {"/theme.zip", "larger than", {.timeoutSeconds = 5.0, .maxBytes = 100}},
        {"/to-file", "unsupported scheme", {.timeoutSeconds = 5.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The second attempt shows whether the first failure was cached: the hit count would then
        // stay at 1. Counts match attempts because each path occurs once in the table and the
        // fixture builds a new server for this test.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            const auto request = Fetch(m_server.Url(c.path), 7, c.options);
            // The message names the address that was asked for, also when the fault lies in a
            // redirect's target.
            EXPECT_TRUE(Mentions(request->Error(), m_server.Url(c.path) + ": "));
            EXPECT_TRUE(Mentions(request->Error(), c.error));
            EXPECT_EQ(request->Folder(), "");
            EXPECT_EQ(m_server.Hits(c.path), attempt) << "a failure is never served from the cache";
        }
        EXPECT_TRUE(CacheHoldsNothing());
    }
}

TEST_F(BundleDownloadFromServer, ReadsLocalFilesWhateverTheSchemeLetterCase)
{
    const std::string file = zorvane::testing::TempFolder("bundle_download_file") + "/theme.zip";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // Fetch reads it.
    std::ofstream(file, std::ios::binary) << m_bundle;
    const auto request = Fetch("FiLe://" + file, 3);
    EXPECT_EQ(request->Error(), "");
    EXPECT_TRUE(fs::is_regular_file(request->Folder() + "/bundle.json"));
}

TEST(BundleCacheFolder, FollowsTheUsersCacheSettings)
{
    struct Case {
        const char *own, *xdg, *home, *folder;
    };
    const char* saved[3] = {std::getenv("ZORVANE_BUNDLE_CACHE"), std::getenv("XDG_CACHE_HOME"), std::getenv("HOME")};
    // Copies the values, because setenv may invalidate the pointers from getenv. Afterwards saved
    // only tells whether a variable was set at all.
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "", saved[2] ? saved[2] : ""};
    auto set = [](const char* name, const char* value) {
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    };
    // A null leaves the variable unset. The rows go down the order of preference: own setting, XDG
    // folder, home, then no folder. A relative XDG path is passed over for home.
    for (const Case& c :
         {Case{"/t/own", "/x", "/h", "/t/own"}, Case{nullptr, "/x", "/h", "/x/zorvane/bundles"},
          Case{nullptr, "relative", "/h", "/h/.cache/zorvane/bundles"},
          Case{nullptr, nullptr, "/h", "/h/.cache/zorvane/bundles"}, Case{nullptr, nullptr, nullptr, ""}}) {
        SCOPED_TRACE(c.folder);
        set("ZORVANE_BUNDLE_CACHE", c.own);
        set("XDG_CACHE_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(DefaultBundleCacheFolder(), c.folder);
    }
    // A variable that was unset before is unset again and not left as an empty string.
    for (int i = 0; i < 3; ++i)
        set(i == 0 ? "ZORVANE_BUNDLE_CACHE" : i == 1 ? "XDG_CACHE_HOME" : "HOME", saved[i] ? keep[i].c_str() : nullptr);
}

} // namespace
} // namespace zorvane::platform
