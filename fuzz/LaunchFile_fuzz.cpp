// Launch files: reading, parsing and every key the module asks for.
#include "FuzzInput.hpp"
#include "zorvane/launch/LaunchFile.hpp"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zorvane::fuzz::InputFile file;
    std::string error;
    const auto launch = zorvane::LaunchFile::Read(file.Write(data, size), error);
    if (!launch) {
        if (error.empty()) __builtin_trap(); // a refused file must say why
        return 0;
    }
    for (const char* key : {"downloadedImage", "audioPath", "themeType", "profileName", "profileImage",
                            "transitionThemeName", "bundleUrl", "prefabName"})
        (void)launch->getString(key);
    for (const char* key : {"bundleVer", "height", "width"}) (void)launch->getInt(key);
    return 0;
}
