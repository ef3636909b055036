// Session files: every entry's kind, time and values checked before anything runs.
#include "FuzzInput.hpp"
#include "app/Session.hpp"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static zorvane::fuzz::InputFile file;
    std::string error;
    const auto entries = zorvane::app::ReadSession(file.Write(data, size), error);
    if (!entries && error.empty()) __builtin_trap(); // a refused file must say why
    return 0;
}
