#pragma once

namespace zorvane::engine {

// Registers "AudioSource" so scenes can name it (its clip comes from code).
void RegisterAudioTypes();

} // namespace zorvane::engine
