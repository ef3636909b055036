// Photo bytes of any format through the loader, as a photo path from the host arrives.
#include "FuzzInput.hpp"
#include "platform/image/ImageLoader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zorvane::fuzz::InputFile file;
    // The slideshow's cap on the longer side, so large declared sizes take the resizing path.
    const auto result = zorvane::platform::LoadImageFile(file.Write(data, size), 1280);
    if (result.image && (result.image->width <= 0 || result.image->height <= 0)) __builtin_trap();
    return 0;
}
