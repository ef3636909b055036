#pragma once

#include "platform/audio/FfmpegPtr.hpp"

// Private to src/platform/video: owning handles for FFmpeg's C objects.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace zorvane::platform::av {

// The codec, frame and packet handles and the error text are the audio code's own.
using ffmpeg::CodecCtx;
using ffmpeg::ErrorText;
using ffmpeg::Frame;
using ffmpeg::Packet;

struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

using Sws = std::unique_ptr<SwsContext, SwsFree>;

// "Mp4Writer: what: why", for the one place that logs it.
inline std::string Failure(const std::string& what, int status = 0)
{
    return "Mp4Writer: " + what + (status < 0 ? ": " + ErrorText(status) : std::string());
}

} // namespace zorvane::platform::av
