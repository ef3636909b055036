#pragma once

#include <cstddef>
#include <functional>
#include <span>

namespace zorvane::platform {

struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;
};

// A sound output that pulls interleaved float frames from its own thread. The callback fills
// the whole span, returns the frames that were sound (the rest is silence) and must not
// block; it is called only between Start and Stop.
class AudioDevice {
public:
    using PullCallback = std::function<size_t(std::span<float> out)>;

    virtual ~AudioDevice() = default;
    [[nodiscard]] virtual bool Start(const AudioFormat& format, PullCallback pull) = 0;
    // Returns once the callback can no longer be running.
    virtual void Stop() = 0;
};

} // namespace zorvane::platform
