#pragma once

// Owning handles for FFmpeg's C objects, for the platform layer's FFmpeg users only.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libswresample/swresample.h>
}

#include <cstddef>
#include <memory>
#include <string>

namespace zorvane::platform::ffmpeg {

struct InputFree {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct OutputFree {
    void operator()(AVFormatContext* c) const
    {
        if (c->pb && !(c->oformat->flags & AVFMT_NOFILE)) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
struct CodecCtxFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
// The IO buffer may have been replaced by libavformat, so free the one it holds now.
struct AvioFree {
    void operator()(AVIOContext* c) const
    {
        av_freep(&c->buffer);
        avio_context_free(&c);
    }
};

using Input = std::unique_ptr<AVFormatContext, InputFree>;
using Output = std::unique_ptr<AVFormatContext, OutputFree>;
using CodecCtx = std::unique_ptr<AVCodecContext, CodecCtxFree>;
using Frame = std::unique_ptr<AVFrame, FrameFree>;
using Packet = std::unique_ptr<AVPacket, PacketFree>;
using Swr = std::unique_ptr<SwrContext, SwrFree>;
using Avio = std::unique_ptr<AVIOContext, AvioFree>;

// FFmpeg allocates what a file declares (a 2 GB tag in a 1 KB song file); no single block a song
// or a video of ours needs comes near this cap, so such a file fails instead of taking the memory.
inline constexpr size_t kMaxLibraryAllocation = size_t{64} << 20;
inline void LimitLibraryAllocations()
{
    static const bool limited = (av_max_alloc(kMaxLibraryAllocation), true);
    (void)limited;
}

inline std::string ErrorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace zorvane::platform::ffmpeg
