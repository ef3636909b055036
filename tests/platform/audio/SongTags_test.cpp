/*
 * Checks what is read from a song file: title, cover art, length and whether it can be played. The
 * ID3v2.3 tags are built by hand, byte by byte, and put in front of a plain MP3 made by the
 * encoder, so the expected title and picture are known exactly. The same audio is used with a full
 * tag, with a title alone and without the added tag. A second test covers paths that hold no song.
 */
#include "platform/audio/SongTags.hpp"

#include "support/AudioFixtures.hpp"
#include "support/Fixtures.hpp"
#include "support/ImageFixtures.hpp"

#include <gtest/gtest.h>

namespace zorvane::platform {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes four bytes, highest first. Sync-safe numbers carry seven bits per byte with the top bit
// clear, so 257 becomes 0 0 2 1 instead of 0 0 1 1.
void PutBigEndian(Bytes& out, uint32_t value, bool syncSafe)
{
    for (int shift = 3; shift >= 0; --shift)
        out.push_back(static_cast<uint8_t>(syncSafe ? (value >> (7 * shift)) & 0x7F : (value >> (8 * shift)) & 0xFF));
}

// The size counts the body alone, not the ten header bytes, and is a plain number in ID3v2.3,
// unlike the tag's own size. The id must have at least four characters, as four are copied without
// a check.
void Frame(Bytes& tag, const char* id, const Bytes& body)
{
    tag.insert(tag.end(), id, id + 4);
    PutBigEndian(tag, static_cast<uint32_t>(body.size()), false);
    tag.insert(tag.end(), {0, 0});
    tag.insert(tag.end(), body.begin(), body.end());
}

// An ID3v2.3 tag with a title and, when given, a PNG front cover.
Bytes Id3Tag(const std::string& title, const Bytes& png)
{
    Bytes frames;
    Bytes text{0}; // ISO-8859-1
    text.insert(text.end(), title.begin(), title.end());
    Frame(frames, "TIT2", text);
    if (!png.empty()) {
        const std::string mime = "image/png";
        // The leading zero is the text encoding; the MIME type after it needs its own terminating
        // zero.
        Bytes picture{0};
        picture.insert(picture.end(), mime.begin(), mime.end());
        picture.insert(picture.end(), {0, 3, 0}); // end of the type, front cover, empty description
        picture.insert(picture.end(), png.begin(), png.end());
        Frame(frames, "APIC", picture);
    }
    Bytes tag{'I', 'D', '3', 3, 0, 0};
    // The tag size leaves out this ten-byte header. It has to be sync-safe, or a reader would
    // misjudge where the audio starts once the frames reach 128 bytes.
    PutBigEndian(tag, static_cast<uint32_t>(frames.size()), true);
    tag.insert(tag.end(), frames.begin(), frames.end());
    return tag;
}

TEST(SongTags, ReadsTheTitleAndTheCoverArtOfATaggedMp3)
{
    if (!AudioEncoderAvailable(AudioFileFormat::Mp3)) GTEST_SKIP() << "no MP3 encoder in this FFmpeg";
    const std::string dir = testing::TempFolder("songtags");
    std::string error;
    const auto plain = testing::WriteAudioFixture(dir, "plain", testing::ToneAudio(44100, {440.0, 440.0}, 1.0),
                                                  AudioFileFormat::Mp3, error);
    ASSERT_TRUE(plain) << error;
    const Bytes png = testing::EncodePng(testing::GradientImage(16, 12));
    Bytes tagged = Id3Tag("Night Drive", png);
    const Bytes audio = testing::ReadFileBytes(*plain);
    tagged.insert(tagged.end(), audio.begin(), audio.end());
    ASSERT_TRUE(testing::WriteFileBytes(dir + "/tagged.mp3", tagged));
    Bytes titled = Id3Tag("Only A Title", {});
    titled.insert(titled.end(), audio.begin(), audio.end());
    ASSERT_TRUE(testing::WriteFileBytes(dir + "/titled.mp3", titled));

    const SongTags withCover = ReadSongTags(dir + "/tagged.mp3");
    EXPECT_TRUE(withCover.playable) << withCover.error;
    EXPECT_EQ(withCover.title, "Night Drive");
    // The picture must come back byte for byte, not decoded and encoded again.
    EXPECT_EQ(withCover.coverArt, png);
    EXPECT_EQ(withCover.coverExtension, ".png");
    // MP3 stores whole frames of 1152 samples, about 26 ms at 44100 Hz, so the length cannot be
    // expected to match exactly.
    EXPECT_NEAR(withCover.seconds, 1.0, 0.1);

    const SongTags titleOnly = ReadSongTags(dir + "/titled.mp3");
    EXPECT_EQ(titleOnly.title, "Only A Title");
    EXPECT_TRUE(titleOnly.coverArt.empty());

    const SongTags untagged = ReadSongTags(*plain);
    EXPECT_TRUE(untagged.playable);
    EXPECT_EQ(untagged.title, "");
    EXPECT_TRUE(untagged.coverArt.empty());
}

TEST(SongTags, WhatIsNotASongSaysWhy)
{
    const std::string dir = testing::TempFolder("songtags-bad");
    ASSERT_TRUE(testing::WriteGarbage(dir + "/noise.mp3", 4096));
    ASSERT_TRUE(testing::WriteBytes(dir + "/photo.png", testing::EncodePng(testing::GradientImage(8, 8))));
    struct Case {
        std::string path, error;
    };
    // The content decides, not the extension: noise named .mp3 is refused, and so is a valid
    // picture. Only part of the message is compared.
    for (const Case& c : {Case{dir + "/absent.mp3", "no such file"}, Case{dir, "not a file"},
                          Case{dir + "/noise.mp3", "not a song file"}, Case{dir + "/photo.png", "not a song file"}}) {
        const SongTags tags = ReadSongTags(c.path);
        EXPECT_FALSE(tags.playable) << c.path;
        EXPECT_NE(tags.error.find(c.error), std::string::npos) << c.path << ": " << tags.error;
    }
}

} // namespace
} // namespace zorvane::platform
