/*
 * Runs audio sources inside a real engine world and records what they render. AudioWorld sets up a
 * woken scene to receive the sources, the clip builders make sample data whose values are known in
 * advance, and TapLog copies the buffers a source hands to its tap. A test adds a source, attaches
 * a log, starts playback and then steps frames.
 */
#pragma once

#include "engine/audio/AudioMixer.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/audio/AudioTypes.hpp"
#include "support/World.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zorvane::testing {

// A world with a live scene of audio sources built in code.
class AudioWorld {
public:
    explicit AudioWorld(engine::EngineConfig config = {}) : world(Prepare(std::move(config)))
    {
        scene = &world.engine.CreateScene("Audio");
        world.engine.Wake(*scene);
    }

    engine::AudioSource& AddSource(const std::string& name, engine::AudioClipPtr clip)
    {
        auto object = std::make_unique<engine::GameObject>(name);
        auto& source = object->AddComponent<engine::AudioSource>();
        source.clip = std::move(clip);
        world.engine.AddObject(std::move(object));
        // Handing over the unique_ptr moves only the pointer, so the component keeps its address
        // and this reference holds while the object lives.
        return source;
    }
    engine::AudioMixer& Mixer() { return engine::AudioMixer::Of(world.engine); }
    void Frames(int count) { world.Frames(count); }

    World world;
    engine::Scene* scene = nullptr;

private:
    // Static because it runs in the initialiser of world, before that member exists. The audio
    // types are thus registered before the engine is built.
    static engine::EngineConfig Prepare(engine::EngineConfig config)
    {
        engine::RegisterAudioTypes();
        return config;
    }
};

// Every frame value distinct and above zero: sample i of channel c is (i + 1) / 2^20 + c / 4.
inline float RampValue(double frame, int channel)
{
    // With several channels the values stay distinct for up to 262144 frames: frame 262144 of
    // channel 0 would equal frame 0 of channel 1, both 0.25 + 1 / 2^20.
    return static_cast<float>((frame + 1.0) / 1048576.0 + channel * 0.25);
}

inline engine::AudioClipPtr RampClip(int rate, int channels, int64_t frames)
{
    std::vector<float> samples(static_cast<size_t>(frames * channels));
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) samples[i * channels + c] = RampValue(static_cast<double>(i), c);
    return std::make_shared<const engine::AudioClip>(rate, channels, std::move(samples));
}

inline engine::AudioClipPtr ConstantClip(int rate, int channels, int64_t frames, float value)
{
    return std::make_shared<const engine::AudioClip>(rate, channels,
                                                     std::vector<float>(static_cast<size_t>(frames * channels), value));
}

// Everything a source's tap was handed, in order.
struct TapLog {
    std::vector<float> samples;
    std::vector<int64_t> firstIndices;
    std::vector<size_t> sizes;

    void Attach(engine::AudioSource& source)
    {
        // The lambda holds this log's address, so the log must stay in place while the source may
        // still call the tap.
        source.AddOutputTap([this](std::span<const float> buffer, int64_t first) {
            samples.insert(samples.end(), buffer.begin(), buffer.end());
            firstIndices.push_back(first);
            sizes.push_back(buffer.size());
        });
    }
};

} // namespace zorvane::testing
