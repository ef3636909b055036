#include "platform/video/x264/X264Encoder.hpp"

#include "platform/raster/ThreadPool.hpp"
#include "platform/video/FrameRate.hpp"

#include <algorithm>
#include <cmath>

namespace zorvane::platform {

using av::Failure;

bool X264Encoder::Open(const Mp4WriterConfig& config, int pictureCount, std::string& error)
{
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        error = Failure("this FFmpeg has no libx264");
        return false;
    }
    m_codec.reset(avcodec_alloc_context3(codec));
    m_packet.reset(av_packet_alloc());
    if (!m_codec || !m_packet) {
        error = Failure("out of memory");
        return false;
    }
    return Configure(config, error) && OpenCodec(*codec, config, error) && AllocatePictures(pictureCount, error);
}

bool X264Encoder::Configure(const Mp4WriterConfig& config, std::string& error)
{
    const std::optional<FrameRate> rate = ToFrameRate(config.frameRate);
    if (!rate) {
        error = Failure("frame rate " + std::to_string(config.frameRate) + " is not usable");
        return false;
    }
    AVCodecContext& c = *m_codec;
    c.width = config.width;
    c.height = config.height;
    c.pix_fmt = m_format == PictureFormat::NV12 ? AV_PIX_FMT_NV12 : AV_PIX_FMT_YUV420P;
    // For fixed-fps content the time base is 1/framerate and pts advance by one per frame.
    c.framerate = AVRational{rate->num, rate->den};
    c.time_base = av_inv_q(c.framerate);
    c.gop_size = std::max(1, static_cast<int>(std::lround(config.keyFrameInterval * config.frameRate)));
    c.bit_rate = config.bitRate;
    // x264 alone would take 1.5 threads a core, each with its own frame buffers; past 8 the
    // memory grows faster than the speed. The cores counted are those this process may use
    // (a phone's big cores, a `taskset`), not all the machine has.
    c.thread_count = std::clamp(UsableCoreCount(), 1, 8);
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER; // MP4 keeps SPS and PPS in its header
    m_stream.width = config.width;
    m_stream.height = config.height;
    m_stream.frameRate = *rate;
    return true;
}

bool X264Encoder::OpenCodec(const AVCodec& codec, const Mp4WriterConfig& config, std::string& error)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", config.preset.c_str(), 0);
    av_dict_set(&options, "profile", "high", 0); // phones of the last decade all play High
    const int status = avcodec_open2(m_codec.get(), &codec, &options);
    av_dict_free(&options);
    if (status < 0) {
        error = Failure("cannot open libx264 (preset '" + config.preset + "')", status);
        return false;
    }
    const AVCodecContext& c = *m_codec;
    m_stream.header.assign(c.extradata, c.extradata + c.extradata_size);
    m_stream.profile = c.profile;
    m_stream.level = c.level;
    m_stream.bitRate = c.bit_rate;
    m_stream.reorderFrames = c.has_b_frames;
    return true;
}

bool X264Encoder::AllocatePictures(int count, std::string& error)
{
    for (int i = 0; i < count; ++i) {
        av::Frame picture(av_frame_alloc());
        int status = picture ? 0 : AVERROR(ENOMEM);
        if (picture) {
            picture->format = m_codec->pix_fmt;
            picture->width = m_codec->width;
            picture->height = m_codec->height;
            status = av_frame_get_buffer(picture.get(), 0);
        }
        if (status < 0) {
            error = Failure("cannot allocate a picture", status);
            return false;
        }
        m_pictures.push_back(std::move(picture));
    }
    return true;
}

std::optional<PicturePlanes> X264Encoder::Writable(int slot, std::string& error)
{
    AVFrame* picture = m_pictures.at(static_cast<size_t>(slot)).get();
    // The encoder may still hold a reference to a picture it was given; never write into it.
    if (const int status = av_frame_make_writable(picture); status < 0) {
        error = Failure("cannot convert a frame", status);
        return std::nullopt;
    }
    PicturePlanes planes;
    for (size_t i = 0; i < planes.data.size(); ++i) {
        planes.data[i] = picture->data[i];
        planes.stride[i] = picture->linesize[i];
    }
    return planes;
}

bool X264Encoder::Encode(int slot, int64_t frameIndex, const PacketSink& sink, std::string& error)
{
    AVFrame* picture = m_pictures.at(static_cast<size_t>(slot)).get();
    picture->pts = frameIndex;
    return SendAndDrain(picture, sink, error);
}

bool X264Encoder::Flush(const PacketSink& sink, std::string& error)
{
    return SendAndDrain(nullptr, sink, error);
}

// Sends a frame (null flushes) and passes on every packet the encoder returns.
bool X264Encoder::SendAndDrain(const AVFrame* frame, const PacketSink& sink, std::string& error)
{
    int status = avcodec_send_frame(m_codec.get(), frame);
    while (status >= 0) {
        status = avcodec_receive_packet(m_codec.get(), m_packet.get());
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) return true;
        if (status < 0) break;
        const AVPacket& p = *m_packet;
        const EncodedPacket packet{
            {p.data, static_cast<size_t>(p.size)}, p.pts, p.dts, p.duration, (p.flags & AV_PKT_FLAG_KEY) != 0};
        const bool written = sink(packet, error);
        av_packet_unref(m_packet.get());
        if (!written) return false;
    }
    error = Failure("cannot encode libx264", status);
    return false;
}

} // namespace zorvane::platform
