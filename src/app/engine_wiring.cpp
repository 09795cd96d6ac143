/*
 * Builds the engine's configuration from the store's path. The social data goes into the store's
 * own folder, so a store in another folder brings its own social file.
 */
#include "app/engine_wiring.hpp"

#include <memory>

#include "platform/audio/null_audio_device.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "platform/services/outside_services.hpp"
#include "platform/store/progress_store.hpp"
#include "services/service_settings.hpp"

namespace game {

std::filesystem::path socialFileBeside(const std::filesystem::path& storePath) {
    const std::filesystem::path store =
        storePath.empty() ? platform::ProgressStore::defaultPath() : storePath;
    return store.parent_path() / "social.db";
}

platform::EngineConfig gameEngineConfig(std::filesystem::path storePath) {
    // Worked out before storePath is moved from below.
    const std::filesystem::path social = socialFileBeside(storePath);
    return {.storePath = std::move(storePath),
            .audio = std::make_unique<platform::NullAudioDevice>(),
            .ads = std::make_unique<platform::LocalAdsSdk>(serviceSettings().localAds),
            .services = platform::localServices(localSocialSettings(social))};
}

}  // namespace game
