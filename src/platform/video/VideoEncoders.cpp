/*
 * Picks an H.264 encoder by name among those the ZORVANE_ENCODER_ macros compile in, with one name
 * list, default first, serving both the empty-name choice and the error text.
 */
#include "platform/video/VideoEncoders.hpp"

#ifdef ZORVANE_ENCODER_X264
#include "platform/video/x264/X264Encoder.hpp"
#endif
#ifdef ZORVANE_ENCODER_OPENH264
#include "platform/video/openh264/OpenH264Encoder.hpp"
#endif

#include <algorithm>

namespace zorvane::platform {
namespace {

std::vector<std::string> Built()
{
    return {
#ifdef ZORVANE_ENCODER_X264
        "x264",
#endif
#ifdef ZORVANE_ENCODER_OPENH264
        "openh264",
#endif
    };
}

} // namespace

std::vector<std::string> VideoEncoderNames()
{
    std::vector<std::string> names = Built();
    const auto preferred = std::find(names.begin(), names.end(), std::string(ZORVANE_DEFAULT_ENCODER));
    // With openh264 as the default, {x264, openh264} becomes {openh264, x264}; a default that is
    // not built in leaves the order alone.
    if (preferred != names.end()) std::rotate(names.begin(), preferred, preferred + 1);
    return names;
}

std::unique_ptr<VideoEncoder> MakeVideoEncoder(const std::string& name, std::string& error)
{
    const std::vector<std::string> names = VideoEncoderNames();
    // With no encoders built in, an empty name stays empty, matches nothing and ends in the error
    // that lists "none".
    const std::string chosen = name.empty() && !names.empty() ? names.front() : name;
#ifdef ZORVANE_ENCODER_X264
    if (chosen == "x264") return std::make_unique<X264Encoder>();
#endif
#ifdef ZORVANE_ENCODER_OPENH264
    if (chosen == "openh264") return std::make_unique<OpenH264Encoder>();
#endif
    std::string known;
    for (const std::string& n : names) known += (known.empty() ? "" : ", ") + n;
    error =
        "Mp4Writer: no video encoder '" + chosen + "' in this build (it has: " + (known.empty() ? "none" : known) + ")";
    return nullptr;
}

} // namespace zorvane::platform
