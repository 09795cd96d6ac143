#include "app/engine_wiring.hpp"

#include <memory>

#include "platform/audio/null_audio_device.hpp"
#include "platform/services/local_ads_sdk.hpp"

namespace game {

platform::EngineConfig gameEngineConfig(std::filesystem::path storePath) {
    return {.storePath = std::move(storePath),
            .audio = std::make_unique<platform::NullAudioDevice>(),
            .ads = std::make_unique<platform::LocalAdsSdk>()};
}

}  // namespace game
