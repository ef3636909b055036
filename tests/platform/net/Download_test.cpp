/*
 * Runs Download against files on disk and against a local HTTP server, with one fixture for either
 * kind of address. A test constructs a Download, which starts the work, then uses PollUntil to
 * wait until it is done or shows progress, and looks at the error, bytes and progress after that.
 * Failures go through the table runner ExpectFailures; successful transfers compare the bytes with
 * kSong, which both fixtures offer as song.mp3.
 */
#include "platform/net/Download.hpp"

#include "platform/net/NetTestSupport.hpp"
#include "support/Fixtures.hpp"
#include "support/LocalHttpServer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace zorvane::platform {
namespace {

using zorvane::testing::Mentions;
using zorvane::testing::PollUntil;

const std::string kSong = "ID3 pretend song bytes";

std::string Text(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

void WriteFile(const std::string& path, const std::string& content)
{
    // The temporary stream closes at the end of this statement, so the content is flushed before a
    // test opens the file.
    std::ofstream(path, std::ios::binary) << content;
}

// `cause` is a piece of the expected message, since Mentions looks for a substring.
struct FailureCase {
    std::string name;
    std::string address;
    std::string cause;
    // The 5 s stay below PollUntil's 10 s, so a hanging transfer ends by its own timeout before
    // the wait gives up. A row with options of its own replaces this default whole: {.maxBytes =
    // 4} does not keep the 5 s.
    DownloadOptions options{.timeoutSeconds = 5.0};
};

// Every failure is done, holds no bytes, and names both the address and the cause.
void ExpectFailures(const std::vector<FailureCase>& cases)
{
    for (const FailureCase& failure : cases) {
        SCOPED_TRACE(failure.name);
        const Download download(failure.address, failure.options);
        // A fatal failure leaves only this helper: the remaining rows are skipped, but the calling
        // test goes on after the call.
        ASSERT_TRUE(PollUntil([&] { return download.IsDone(); }));
        EXPECT_TRUE(Mentions(download.Error(), failure.address));
        EXPECT_TRUE(Mentions(download.Error(), failure.cause));
        EXPECT_TRUE(download.Bytes().empty());
    }
}

class DownloadFile : public ::testing::Test {
protected:
    void SetUp() override { WriteFile(m_folder + "/song.mp3", kSong); }
    // Initialised with the fixture object, so before SetUp, which writes the song into it.
    const std::string m_folder = zorvane::testing::TempFolder("download_file");
};

TEST_F(DownloadFile, FailsNamingTheAddressAndTheCause)
{
    ExpectFailures({
        {"missing file", "File://" + m_folder + "/absent.mp3", "no such file"},
        {"a folder", "File://" + m_folder, "is a directory"},
        {"over the size limit", "File://" + m_folder + "/song.mp3", "larger than 4 bytes", {.maxBytes = 4}},
        {"a host instead of a path", "file://music/song.mp3", "not an absolute file path"},
        {"unknown scheme", "ftp://127.0.0.1/song.mp3", "unsupported scheme"},
        {"a plain path", m_folder + "/song.mp3", "no scheme"},
    });
}

TEST_F(DownloadFile, ReadsTheFileWhateverTheSchemeCase)
{
    for (const std::string scheme : {"File://", "file://", "FILE://"}) {
        SCOPED_TRACE(scheme);
        const Download download(scheme + m_folder + "/song.mp3");
        ASSERT_TRUE(PollUntil([&] { return download.IsDone(); }));
        EXPECT_EQ(download.Error(), "");
        EXPECT_EQ(Text(download.Bytes()), kSong);
        EXPECT_EQ(download.Progress(), 1.0f);
    }
}

// A song clip decodes the file itself: the download only checks it, with the same errors.
TEST_F(DownloadFile, OnlyChecksAFileForACallerThatOpensItItself)
{
    const Download download("File://" + m_folder + "/song.mp3", {.readFiles = false});
    ASSERT_TRUE(PollUntil([&] { return download.IsDone(); }));
    EXPECT_EQ(download.Error(), "");
    EXPECT_TRUE(download.Bytes().empty());
    EXPECT_EQ(download.FilePath(), m_folder + "/song.mp3");
    // Asked without waiting, so the empty path of an address that is no file must not depend on
    // the transfer having ended.
    EXPECT_EQ(Download("ftp://127.0.0.1/song.mp3").FilePath(), "");
    ExpectFailures({
        {"missing file", "File://" + m_folder + "/absent.mp3", "no such file", {.readFiles = false}},
        {"a folder", "File://" + m_folder, "is a directory", {.readFiles = false}},
    });
}

// The module appends its paths unescaped, so "%20" is part of the file name.
TEST_F(DownloadFile, TakesThePathAsWrittenWithoutPercentDecoding)
{
    // Both files exist with different content, so decoding the name would not fail but read the
    // wrong one, and the bytes tell which was opened.
    WriteFile(m_folder + "/my%20song.mp3", "escaped name");
    WriteFile(m_folder + "/my song.mp3", "decoded name");
    const Download download("File://" + m_folder + "/my%20song.mp3");
    ASSERT_TRUE(PollUntil([&] { return download.IsDone(); }));
    EXPECT_EQ(Text(download.Bytes()), "escaped name");
}

class DownloadHttp : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // server that is not there.
    void SetUp() override { ASSERT_TRUE(m_server.Listening()); }

    // Must stay declared before m_server: members are initialised in declaration order, and the
    // route table reads it.
    const std::string m_large = std::string(2000, 'x');
    zorvane::testing::LocalHttpServer m_server{{
        {"/song.mp3", {.body = kSong}},
        {"/moved", {.status = 302, .location = "/song.mp3"}},
        {"/moved-twice", {.status = 302, .location = "/moved"}},
        {"/missing", {.status = 404, .body = "not here"}},
        {"/broken", {.status = 500, .body = "oops"}},
        {"/large", {.body = m_large}},
        {"/large-unannounced", {.body = m_large, .announceLength = false}},
        {"/loop", {.status = 302, .location = "/loop"}},
        {"/to-file", {.status = 302, .location = "file:///etc/hostname"}},
        {"/stall", {.body = "0123456789", .stallHalfway = true}},
    }};
};

TEST_F(DownloadHttp, FailsNamingTheAddressAndTheCause)
{
    // The 2000 bytes of m_large exceed the limit of 1000 in both rows; without an announced length
    // the limit can only be noticed while the body arrives. These rows repeat the timeout because
    // their options replace the default.
    ExpectFailures({
        {"not found", m_server.Url("/missing"), "HTTP 404"},
        {"server error", m_server.Url("/broken"), "HTTP 500"},
        {"announced body over the limit",
         m_server.Url("/large"),
         "larger than 1000 bytes",
         {.timeoutSeconds = 5.0, .maxBytes = 1000}},
        {"unannounced body over the limit",
         m_server.Url("/large-unannounced"),
         "larger than 1000 bytes",
         {.timeoutSeconds = 5.0, .maxBytes = 1000}},
        {"endless redirects", m_server.Url("/loop"), "too many redirects"},
        {"redirect to a local file", m_server.Url("/to-file"), "unsupported scheme"},
        {"silent server", m_server.Url("/stall"), "timed out", {.timeoutSeconds = 0.3}},
        {"nobody listening", "http://127.0.0.1:1/song.mp3", "connect"},
    });
}

TEST_F(DownloadHttp, ReturnsTheBodyFollowingRedirects)
{
    for (const std::string path : {"/song.mp3", "/moved", "/moved-twice"}) {
        SCOPED_TRACE(path);
        const Download download(m_server.Url(path));
        ASSERT_TRUE(PollUntil([&] { return download.IsDone(); }));
        EXPECT_EQ(download.Error(), "");
        EXPECT_EQ(Text(download.Bytes()), kSong);
        EXPECT_EQ(download.Progress(), 1.0f);
    }
    // One direct request, one after a single redirect and one after two all end at the song, which
    // makes three hits.
    EXPECT_EQ(m_server.Hits("/song.mp3"), 3);
}

TEST_F(DownloadHttp, ReportsProgressButHoldsTheBodyBackUntilDone)
{
    // Still stalled when the test ends; being a local, it is destroyed before the fixture's
    // server.
    const Download download(m_server.Url("/stall"));
    ASSERT_TRUE(PollUntil([&] { return download.Progress() > 0.0f; }));
    EXPECT_FLOAT_EQ(download.Progress(), 0.5f); // five of the ten announced bytes
    EXPECT_FALSE(download.IsDone());
    EXPECT_TRUE(download.Bytes().empty());
    EXPECT_EQ(download.Error(), "");
}

TEST_F(DownloadHttp, CancelsPromptlyWhenDestroyedMidTransfer)
{
    auto download = std::make_unique<Download>(m_server.Url("/stall"), DownloadOptions{.timeoutSeconds = 60.0});
    // Progress above zero proves that body bytes have arrived, so the reset below interrupts a
    // running transfer and not one yet to connect.
    ASSERT_TRUE(PollUntil([&] { return download->Progress() > 0.0f; }));
    const auto start = std::chrono::steady_clock::now();
    download.reset();
    // Cancelled, not timed out: the transfer's own timeout is a minute, and a loaded machine
    // needs far less than half of it to join a cancelled worker.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    // The connection is really gone, not left to a thread still running.
    EXPECT_TRUE(PollUntil([&] { return m_server.AbandonedStalls() == 1; }));
}

} // namespace
} // namespace zorvane::platform
