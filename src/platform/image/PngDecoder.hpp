#pragma once

#include "platform/image/DecodeResult.hpp"

#include <cstdint>
#include <span>

namespace zorvane::platform {

// Any PNG (16-bit, palette, grey, interlaced) to RGBA8; the eXIf orientation is read, not applied.
[[nodiscard]] DecodeResult DecodePng(std::span<const uint8_t> bytes);

} // namespace zorvane::platform
