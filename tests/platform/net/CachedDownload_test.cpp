/*
 * Downloads files through CachedDownload from a local server and checks when the cache answers
 * instead of the network. Fetch starts a request against the fixture's cache folder and polls
 * until it is done, and the tests then compare its result with the server's hit count. The cache
 * is keyed by address and version together, which the last two tests check through whole requests
 * and through CacheFileName alone.
 */
#include "platform/net/CachedDownload.hpp"

#include "platform/net/NetTestSupport.hpp"
#include "support/Fixtures.hpp"
#include "support/LocalHttpServer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace zorvane::platform {
namespace {

using zorvane::testing::Mentions;
using zorvane::testing::PollUntil;

// Not a real archive: the bytes are stored and compared as they are, never unpacked. The space
// after \x04 also ends the escape, which would otherwise swallow a following hex digit.
const std::string kBundle = "PK\x03\x04 pretend theme bundle";

// Reads raw bytes, whitespace included. A file that cannot be opened gives an empty string, which
// then fails the comparison with kBundle.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CachedDownloadFromServer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_server.Listening()); }

    // Waits for a request for the address and version and returns it, done.
    std::unique_ptr<CachedDownload> Fetch(const std::string& path, std::int32_t version)
    {
        auto request = std::make_unique<CachedDownload>(m_cache, m_server.Url(path), version,
                                                        DownloadOptions{.timeoutSeconds = 5.0});
        // A failure here is recorded but does not stop the test, and the request is still
        // returned.
        EXPECT_TRUE(PollUntil([&] { return request->IsDone(); }));
        return request;
    }

    // Not created up front: the first store makes it.
    const std::string m_cache = zorvane::testing::TempFolder("cached_download") + "/device/cache";
    zorvane::testing::LocalHttpServer m_server{{
        {"/bundle.zip", {.body = kBundle}},
        {"/missing", {.status = 404, .body = "not here"}},
    }};
};

TEST_F(CachedDownloadFromServer, StoresNothingWhenTheDownloadFails)
{
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        const auto request = Fetch("/missing", 3);
        EXPECT_TRUE(Mentions(request->Error(), m_server.Url("/missing")));
        EXPECT_TRUE(Mentions(request->Error(), "HTTP 404"));
        EXPECT_EQ(request->Path(), "");
        EXPECT_EQ(m_server.Hits("/missing"), attempt); // a failure is never served from the cache
    }
    std::error_code ec;
    EXPECT_TRUE(!std::filesystem::exists(m_cache) || std::filesystem::is_empty(m_cache, ec));
}

TEST_F(CachedDownloadFromServer, ServesTheSecondRequestFromTheCache)
{
    const auto first = Fetch("/bundle.zip", 3);
    ASSERT_EQ(first->Error(), "");
    EXPECT_FALSE(first->FromCache());
    EXPECT_EQ(ReadFile(first->Path()), kBundle);
    EXPECT_EQ(std::filesystem::path(first->Path()).parent_path(), std::filesystem::path(m_cache));

    const auto second = Fetch("/bundle.zip", 3);
    ASSERT_EQ(second->Error(), "");
    EXPECT_TRUE(second->FromCache());
    EXPECT_EQ(second->Path(), first->Path());
    EXPECT_EQ(m_server.Hits("/bundle.zip"), 1);
    // Only the finished file: no temporary left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_cache), std::filesystem::directory_iterator()), 1);
}

TEST_F(CachedDownloadFromServer, KeepsEachVersionApart)
{
    const auto version1 = Fetch("/bundle.zip", 1);
    const auto version2 = Fetch("/bundle.zip", 2);
    // Asked for last, with versions 1 and 2 already stored, so this shows that 0 is a version of
    // its own and does not match whatever is cached.
    const auto version0 = Fetch("/bundle.zip", 0);
    EXPECT_FALSE(version2->FromCache());
    EXPECT_FALSE(version0->FromCache());
    EXPECT_NE(version1->Path(), version2->Path());
    EXPECT_EQ(m_server.Hits("/bundle.zip"), 3);
    // Version 1 must still be there after the other two were stored, so they have not replaced it.
    EXPECT_TRUE(Fetch("/bundle.zip", 1)->FromCache());
}

TEST(CacheFileName, KeepsAddressAndVersionApartAndInsideTheFolder)
{
    // The module's own registry key joins these two pairs into one text; the cache must not.
    EXPECT_NE(CacheFileName("http://a/b", 12), CacheFileName("http://a/b1", 2));
    const std::string name = CacheFileName("http://host/../../etc/passwd", 1);
    // Equal only if the name holds no folder separator. The name ".." would pass this check too,
    // which is why the next one rules out a leading dot.
    EXPECT_EQ(std::filesystem::path(name).filename().string(), name);
    EXPECT_NE(name.front(), '.');
}

} // namespace
} // namespace zorvane::platform
