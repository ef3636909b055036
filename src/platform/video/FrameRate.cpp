#include "platform/video/FrameRate.hpp"

extern "C" {
#include <libavutil/mathematics.h>
#include <libavutil/rational.h>
}

#include <cmath>

namespace zorvane::platform {

std::optional<FrameRate> ToFrameRate(double framesPerSecond)
{
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0.0 || framesPerSecond > 1000.0) return std::nullopt;
    const AVRational q = av_d2q(framesPerSecond, 1001000);
    if (q.num <= 0 || q.den <= 0) return std::nullopt;
    return FrameRate{q.num, q.den};
}

int64_t UnitsBeforeFrame(int64_t frameIndex, const FrameRate& rate, int64_t perSecond)
{
    // av_rescale_rnd keeps the product in 128 bits, so hours of samples do not overflow.
    return av_rescale_rnd(frameIndex, perSecond * rate.den, rate.num, AV_ROUND_DOWN);
}

} // namespace zorvane::platform
