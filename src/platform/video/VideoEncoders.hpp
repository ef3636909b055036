#pragma once

#include "platform/video/VideoEncoder.hpp"

#include <memory>
#include <string>
#include <vector>

namespace zorvane::platform {

// The encoders this build has ("x264", "openh264"), the build's default first.
[[nodiscard]] std::vector<std::string> VideoEncoderNames();

// The named encoder, not yet open (an empty name: the default); none, with the error, for a
// name this build does not have.
[[nodiscard]] std::unique_ptr<VideoEncoder> MakeVideoEncoder(const std::string& name, std::string& error);

} // namespace zorvane::platform
