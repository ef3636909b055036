/*
 * Opens a song's container through FFmpeg and collects its title, cover picture and length without
 * decoding the sound. One pass over the streams picks the first usable picture and the first audio
 * stream with a decoder; the title lookup needs that audio stream, so it follows the pass. A
 * failure before the pass returns early with only the error set.
 */
#include "platform/audio/SongTags.hpp"

#include "platform/audio/AudioDecoder.hpp"
#include "platform/audio/FfmpegPtr.hpp"

#include <filesystem>

namespace zorvane::platform {
namespace {

using namespace ffmpeg;

// The container's tags first, then the audio stream's (Ogg keeps them on the stream).
std::string Title(const AVFormatContext& input, const AVStream* audio)
{
    // An empty title counts as missing, so the stream's tag still gets its turn.
    for (const AVDictionary* tags : {input.metadata, audio ? audio->metadata : nullptr})
        if (const AVDictionaryEntry* entry = av_dict_get(tags, "title", nullptr, 0); entry && *entry->value)
            return entry->value;
    return {};
}

const char* PictureExtension(AVCodecID codec)
{
    switch (codec) {
    case AV_CODEC_ID_MJPEG: return ".jpg";
    case AV_CODEC_ID_PNG: return ".png";
    case AV_CODEC_ID_WEBP: return ".webp";
    default: return nullptr;
    }
}

} // namespace

SongTags ReadSongTags(const std::string& path)
{
    SongTags tags;
    std::error_code code;
    const std::filesystem::file_status kind = std::filesystem::status(path, code);
    if (!std::filesystem::is_regular_file(kind)) {
        tags.error = !std::filesystem::exists(kind) ? "no such file" : code ? code.message() : "not a file";
        return tags;
    }
    ffmpeg::LimitLibraryAllocations();
    AVDictionary* options = nullptr;
    // The whitelists keep FFmpeg to local files and the listed song demuxers, whatever the file's
    // content looks like.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", kSongDemuxers, 0);
    AVFormatContext* raw = nullptr;
    const std::string url = "file:" + path; // "a:b.mp3" is a file, not a protocol
    const int status = avformat_open_input(&raw, url.c_str(), nullptr, &options);
    // FFmpeg takes out the options it used and leaves the rest in the dictionary, which has to be
    // freed on success and failure alike.
    av_dict_free(&options);
    if (status < 0) {
        tags.error = "not a song file (" + ErrorText(status) + ")";
        return tags;
    }
    // Ownership starts only here, because a failed open has already freed the context.
    Input input(raw);
    if (const int found = avformat_find_stream_info(input.get(), nullptr); found < 0) {
        tags.error = "not a song file (" + ErrorText(found) + ")";
        return tags;
    }
    const AVStream* audio = nullptr;
    for (unsigned i = 0; i < input->nb_streams; ++i) {
        const AVStream* stream = input->streams[i];
        const AVCodecParameters& codec = *stream->codecpar;
        // Cover art appears as a stream of its own. A picture of another type is passed over, so a
        // later JPEG, PNG or WebP can still be taken.
        if (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) {
            const char* extension = PictureExtension(codec.codec_id);
            if (tags.coverArt.empty() && extension && stream->attached_pic.size > 0) {
                tags.coverArt.assign(stream->attached_pic.data, stream->attached_pic.data + stream->attached_pic.size);
                tags.coverExtension = extension;
            }
        } else if (!audio && codec.codec_type == AVMEDIA_TYPE_AUDIO && avcodec_find_decoder(codec.codec_id)) {
            audio = stream;
        }
    }
    tags.title = Title(*input, audio);
    // The duration counts microseconds: 215500000 becomes 215.5 seconds. FFmpeg's unknown value is
    // negative and leaves 0.
    if (input->duration > 0) tags.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
    tags.playable = audio != nullptr;
    if (!audio) tags.error = "no audio stream that can be decoded";
    return tags;
}

} // namespace zorvane::platform
