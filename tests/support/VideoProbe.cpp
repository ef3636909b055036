/*
 * Reads recorded video files back through FFmpeg's libraries, so a test can check their streams,
 * layout and pictures. Probing and decoding each open the file afresh through OpenInput, and the
 * probe reads the file a second time as raw bytes to learn the order of its boxes. Decoding feeds
 * packets to the codec, and ToRgba turns each finished frame into a packed image that
 * MeanPixelDifference can compare with another. FFmpeg objects are held in unique_ptrs with the
 * deleters below, so early returns release them too.
 */
#include "support/VideoProbe.hpp"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

namespace zorvane::testing {
namespace {

struct InputFree {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using Input = std::unique_ptr<AVFormatContext, InputFree>;

Input OpenInput(const std::string& path)
{
    AVFormatContext* raw = nullptr;
    // On failure this call frees the context itself, so ownership passes to the unique_ptr only
    // after it succeeds.
    if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) return nullptr;
    Input input(raw);
    if (avformat_find_stream_info(input.get(), nullptr) < 0) return nullptr;
    return input;
}

// Reads the top-level boxes (size, type) in file order until both have been seen.
bool MoovBeforeMdat(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    // Only 8 bytes are read per box; the other half of the buffer is for a 64-bit size.
    for (uint8_t head[16]; file.read(reinterpret_cast<char*>(head), 8);) {
        // Big-endian: bytes 00 00 00 20 give 32. The top byte is widened first because shifting it
        // by 24 could overflow an int.
        uint64_t size = (uint64_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
        const std::string type(reinterpret_cast<char*>(head) + 4, 4);
        if (type == "moov") return true;
        if (type == "mdat") return false;
        uint64_t headSize = 8;
        // A size of 1 means that the real size follows the type as 8 more bytes, making the header
        // 16 bytes long.
        if (size == 1 && file.read(reinterpret_cast<char*>(head + 8), 8)) {
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | head[i];
            headSize = 16;
        }
        // A size below the header's, including 0 for a box that runs to the end of the file, ends
        // the walk; the subtraction below would wrap around.
        if (size < headSize) return false;
        // The size counts the header already read: a 32-byte box leaves 24 bytes to skip.
        file.seekg(static_cast<std::streamoff>(size - headSize), std::ios::cur);
    }
    return false;
}

const char* ProfileName(const AVCodecParameters& p)
{
    const char* name = avcodec_profile_name(p.codec_id, p.profile);
    // FFmpeg returns null for a profile it has no name for, and a std::string cannot be built from
    // null.
    return name ? name : "";
}

} // namespace

std::optional<VideoFileInfo> ProbeVideoFile(const std::string& path, std::string& error)
{
    const Input input = OpenInput(path);
    if (!input) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    const int v = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int a = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (v < 0 || a < 0) {
        error = "a stream is missing in " + path;
        return std::nullopt;
    }
    const AVStream& video = *input->streams[v];
    const AVCodecParameters& vp = *video.codecpar;
    const AVCodecParameters& ap = *input->streams[a]->codecpar;
    VideoFileInfo info;
    info.videoCodec = avcodec_get_name(vp.codec_id);
    info.videoProfile = ProfileName(vp);
    const char* pixelFormat = av_get_pix_fmt_name(static_cast<AVPixelFormat>(vp.format));
    info.pixelFormat = pixelFormat ? pixelFormat : "";
    info.width = vp.width;
    info.height = vp.height;
    info.frameRate = av_q2d(video.avg_frame_rate);
    // The duration counts time_base ticks: 90000 ticks of 1/30000 s are 3 s.
    info.videoSeconds = static_cast<double>(video.duration) * av_q2d(video.time_base);
    info.audioCodec = avcodec_get_name(ap.codec_id);
    info.audioProfile = ProfileName(ap);
    info.sampleRate = ap.sample_rate;
    info.channels = ap.ch_layout.nb_channels;
    info.indexBeforeData = MoovBeforeMdat(path);
    return info;
}

namespace {

// The picture as RGBA, undoing the colour matrix and range the stream is tagged with.
platform::RgbaImage ToRgba(const AVFrame& frame)
{
    const int w = frame.width;
    const int h = frame.height;
    std::unique_ptr<SwsContext, SwsFree> sws(sws_getContext(w, h, static_cast<AVPixelFormat>(frame.format), w, h,
                                                            AV_PIX_FMT_RGBA, SWS_POINT, nullptr, nullptr, nullptr));
    const int* matrix = sws_getCoefficients(frame.colorspace);
    // Only a JPEG tag counts as full-range input; the output is always full range. The last three
    // values leave brightness, contrast and saturation unchanged, the latter two being 16.16 fixed
    // point.
    sws_setColorspaceDetails(sws.get(), matrix, frame.color_range == AVCOL_RANGE_JPEG, matrix, 1, 0, 1 << 16, 1 << 16);
    // swscale's vector code writes whole blocks past a row's end: it gets padded rows, then
    // they are packed.
    const int stride = (w * 4 + 63) / 64 * 64;
    // A 1080-pixel row takes 4320 bytes and gets a stride of 4352; the 64 extra bytes extend the
    // room after the last row.
    std::vector<uint8_t> padded(static_cast<size_t>(stride) * h + 64);
    uint8_t* planes[4] = {padded.data()};
    const int strides[4] = {stride};
    sws_scale(sws.get(), frame.data, frame.linesize, 0, h, planes, strides);
    platform::RgbaImage image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        std::memcpy(image.pixels.data() + static_cast<size_t>(y) * w * 4,
                    padded.data() + static_cast<size_t>(y) * stride, static_cast<size_t>(w) * 4);
    return image;
}

} // namespace

std::vector<DecodedFrame> DecodeVideoFrames(const std::string& path, double frameRate, size_t maxFrames)
{
    std::vector<DecodedFrame> frames;
    const Input input = OpenInput(path);
    const AVCodec* decoder = nullptr;
    const int index = input ? av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0) : -1;
    if (index < 0) return frames;
    const AVStream& stream = *input->streams[index];
    std::unique_ptr<AVCodecContext, CodecFree> codec(avcodec_alloc_context3(decoder));
    std::unique_ptr<AVFrame, FrameFree> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, PacketFree> packet(av_packet_alloc());
    if (avcodec_parameters_to_context(codec.get(), stream.codecpar) < 0 ||
        avcodec_open2(codec.get(), decoder, nullptr) < 0)
        return frames;
    // One packet may yield no picture or several, so this takes frames until the decoder has none
    // ready or the limit is reached.
    const auto receive = [&] {
        while (frames.size() < maxFrames && avcodec_receive_frame(codec.get(), frame.get()) >= 0) {
            const double seconds = static_cast<double>(frame->best_effort_timestamp) * av_q2d(stream.time_base);
            // Tick 1024 at 1/15360 s and 30 fps gives index 2; rounding absorbs floating-point
            // error.
            frames.push_back({std::llround(seconds * frameRate), ToRgba(*frame)});
        }
    };
    while (frames.size() < maxFrames && av_read_frame(input.get(), packet.get()) >= 0) {
        if (packet->stream_index == index && avcodec_send_packet(codec.get(), packet.get()) >= 0) receive();
        av_packet_unref(packet.get());
    }
    // A null packet starts draining; without it, pictures the decoder still holds back for
    // reordering would be lost.
    avcodec_send_packet(codec.get(), nullptr);
    receive();
    return frames;
}

double MeanPixelDifference(const platform::RgbaImage& a, const platform::RgbaImage& b)
{
    // Mismatched or empty images score the largest possible difference, which also avoids dividing
    // by zero.
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size() || a.pixels.empty())
        return 255.0;
    double sum = 0.0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        if (i % 4 != 3) sum += std::abs(int{a.pixels[i]} - int{b.pixels[i]});
    // Alpha is left out of the count as well: two pixels have 6 colour bytes, so a single byte off
    // by 12 gives 2.
    return sum / (static_cast<double>(a.pixels.size()) * 3 / 4);
}

} // namespace zorvane::testing
