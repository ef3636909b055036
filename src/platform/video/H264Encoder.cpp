/*
 * Encodes a fixed set of reused pictures with libx264 and writes the packets through the muxer.
 * TakePicture draws a picture from m_free, Submit stamps the filled one and queues it in m_ready,
 * and EncodeAll encodes it and returns it through Recycle. EndInput closes m_ready, which lets
 * EncodeAll finish by flushing the codec, while Abort closes both queues and skips that flush.
 */
#include "platform/video/H264Encoder.hpp"

#include "platform/raster/ThreadPool.hpp"
#include "platform/video/FrameRate.hpp"
#include "platform/video/Mp4Muxer.hpp"
#include "platform/video/RgbaToYuv420.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

namespace zorvane::platform {

using av::Failure;

bool H264Encoder::Open(const Mp4WriterConfig& config, Mp4Muxer& muxer, std::string& error)
{
    m_muxer = &muxer;
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec) {
        error = Failure("this FFmpeg has no libx264");
        return false;
    }
    m_stream = muxer.AddStream();
    m_codec.reset(avcodec_alloc_context3(codec));
    m_packet.reset(av_packet_alloc());
    if (!m_stream || !m_codec || !m_packet) {
        error = Failure("out of memory");
        return false;
    }
    // The order matters: opening reads the fields Configure sets, and the pictures copy their
    // format and size from the context.
    return Configure(config, error) && OpenCodec(*codec, config, error) && AllocatePictures(error);
}

bool H264Encoder::Configure(const Mp4WriterConfig& config, std::string& error)
{
    const std::optional<FrameRate> rate = ToFrameRate(config.frameRate);
    if (!rate) {
        error = Failure("frame rate " + std::to_string(config.frameRate) + " is not usable");
        return false;
    }
    AVCodecContext& c = *m_codec;
    c.width = config.width;
    c.height = config.height;
    c.pix_fmt = AV_PIX_FMT_YUV420P;
    // For fixed-fps content the time base is 1/framerate and pts advance by one per frame.
    c.framerate = AVRational{rate->num, rate->den};
    // At 30000/1001 frames per second a tick lasts 1001/30000 s, and frame 3 has timestamp 3.
    c.time_base = av_inv_q(c.framerate);
    // Seconds become frames: 2 s at 29.97 fps is 59.94, rounded to 60. The lower bound keeps a
    // very short interval from rounding to 0.
    c.gop_size = std::max(1, static_cast<int>(std::lround(config.keyFrameInterval * config.frameRate)));
    c.bit_rate = config.bitRate;
    // x264 alone would take 1.5 threads a core, each with its own frame buffers; past 8 the
    // memory grows faster than the speed. The cores counted are those this process may use
    // (a phone's big cores, a `taskset`), not all the machine has.
    c.thread_count = std::clamp(UsableCoreCount(), 1, 8);
    // These four only label the stream for players and convert nothing, so the planes submitted
    // must already hold limited-range BT.709.
    c.color_range = AVCOL_RANGE_MPEG;
    c.colorspace = AVCOL_SPC_BT709;
    c.color_primaries = AVCOL_PRI_BT709;
    c.color_trc = AVCOL_TRC_BT709;
    if (m_muxer->NeedsGlobalHeader()) c.flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return true;
}

bool H264Encoder::OpenCodec(const AVCodec& codec, const Mp4WriterConfig& config, std::string& error)
{
    AVDictionary* options = nullptr;
    av_dict_set(&options, "preset", config.preset.c_str(), 0);
    av_dict_set(&options, "profile", "high", 0); // phones of the last decade all play High
    int status = avcodec_open2(m_codec.get(), &codec, &options);
    av_dict_free(&options);
    if (status < 0) {
        error = Failure("cannot open libx264 (preset '" + config.preset + "')", status);
        return false;
    }
    if ((status = avcodec_parameters_from_context(m_stream->codecpar, m_codec.get())) < 0) {
        error = Failure("cannot set the video stream's parameters", status);
        return false;
    }
    m_stream->time_base = m_codec->time_base;
    m_stream->avg_frame_rate = m_codec->framerate;
    return true;
}

bool H264Encoder::AllocatePictures(std::string& error)
{
    for (size_t i = 0; i < kPictures; ++i) {
        av::Frame picture(av_frame_alloc());
        int status = picture ? 0 : AVERROR(ENOMEM);
        if (picture) {
            picture->format = m_codec->pix_fmt;
            picture->width = m_codec->width;
            picture->height = m_codec->height;
            status = av_frame_get_buffer(picture.get(), 0);
        }
        // A refused push leaves status at 0, and the message then carries no FFmpeg reason.
        if (status < 0 || !m_free.Push(std::move(picture))) {
            error = Failure("cannot allocate a picture", status);
            return false;
        }
    }
    return true;
}

std::optional<VideoPicture> H264Encoder::TakePicture(std::string& error)
{
    std::optional<av::Frame> picture = m_free.Pop();
    // Stopping leaves error untouched, unlike the failure below, so a caller can tell the two
    // apart.
    if (!picture || m_aborted) return std::nullopt;
    // The encoder may still hold a reference to a picture it was given; never write into it.
    if (const int status = av_frame_make_writable(picture->get()); status < 0) {
        error = Failure("cannot convert a frame", status);
        // Handing the picture back keeps the set from shrinking after a failure.
        Recycle(std::move(*picture));
        return std::nullopt;
    }
    // Ownership of the raw frame passes to the VideoPicture until Submit takes it back with
    // Release.
    return VideoPicture(*this, picture->release());
}

bool H264Encoder::Submit(VideoPicture picture, int64_t frameIndex)
{
    av::Frame p(picture.Release());
    p->pts = frameIndex;
    return m_ready.Push(std::move(p));
}

void H264Encoder::Recycle(av::Frame picture)
{
    (void)m_free.Push(std::move(picture)); // fails only once aborted: then it is freed
}

// Takes, fills and submits a picture in one call. A false result with no error text means the
// encoder was stopped.
bool H264Encoder::Convert(const RgbaImage& frame, PixelAlpha alpha, int64_t frameIndex, std::string& error)
{
    std::optional<VideoPicture> picture = TakePicture(error);
    if (!picture) return false;
    RgbaToYuv420(frame, picture->m_planes, alpha);
    return Submit(std::move(*picture), frameIndex);
}

void H264Encoder::EndInput()
{
    m_ready.Close();
}

void H264Encoder::Abort()
{
    // The flag is set before the queues close, so an EncodeAll whose Pop ends because of the close
    // already sees it and does not flush.
    m_aborted = true;
    m_free.Close();
    m_ready.Close();
}

bool H264Encoder::EncodeAll(std::string& error)
{
    while (std::optional<av::Frame> picture = m_ready.Pop()) {
        // An abort is not an error: pictures still queued are left unencoded and true is returned.
        if (m_aborted) return true;
        if (!m_muxer->EncodeAndWrite(*m_codec, *m_stream, *m_packet, picture->get(), error)) return false;
        // The codec may still refer to this picture; in that case TakePicture's
        // av_frame_make_writable gives it a fresh buffer before reuse.
        Recycle(std::move(*picture));
    }
    // The encoder holds pictures back for look-ahead and reordering, and the null frame makes it
    // release the remaining packets.
    return m_aborted || m_muxer->EncodeAndWrite(*m_codec, *m_stream, *m_packet, nullptr, error);
}

} // namespace zorvane::platform
