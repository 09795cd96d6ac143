#pragma once
// What a sound is, for the player's volume settings: every source plays on one channel, and the
// device scales it by that channel's volume and the master volume.

#include <cstddef>

namespace platform {

enum class AudioChannel { Effects, Engine, Music, Interface };
inline constexpr std::size_t kAudioChannels = 4;

}  // namespace platform
