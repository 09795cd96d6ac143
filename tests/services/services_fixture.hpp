#pragma once
// The fixture of the services' tests: the engine wired with the scripted ads SDK and scripted
// outside services (every call written down, every answer played on demand), and a scene that
// carries the dialog binding and the ads facade, as every scene of the game does.

#include <memory>

#include "platform/core/game_object.hpp"
#include "platform/services/local_share_sheet.hpp"
#include "platform/services/outside_services.hpp"
#include "platform/services/scripted_ads_sdk.hpp"
#include "platform/services/scripted_dialog_plugin.hpp"
#include "platform/services/scripted_social_service.hpp"
#include "services/ads_plugin_script.hpp"
#include "services/dialog_binding.hpp"
#include "support/test_engine.hpp"

namespace services_testing {

/// The binding's object and the facade's, first in every scene of these tests.
inline void addServiceObjects(platform::Scene& s) {
    s.createObject("NativeDialogs").addComponent<game::AndroidDialogAndToastBinding>();
    s.createObject("AdsPlugin").addComponent<game::AdsPluginScript>();
}

class ServicesTest : public testing_support::EngineTest {
  protected:
    ServicesTest() {
        auto sdk = std::make_unique<platform::ScriptedAdsSdk>();
        ads = sdk.get();
        engine().setAds(std::move(sdk));
        dialogs = std::make_shared<platform::ScriptedDialogPlugin>();
        auto scriptedSocial = std::make_unique<platform::ScriptedSocialService>();
        social = scriptedSocial.get();
        auto scriptedShare = std::make_unique<platform::ScriptedShareSheet>();
        share = scriptedShare.get();
        engine().setServices(std::make_unique<platform::OutsideServices>(
            std::move(scriptedSocial), std::move(scriptedShare), dialogs));
    }

    /// Opens a scene with the binding and the facade, then `more`, and runs its first frame.
    platform::Scene& open(const std::string& name,
                          std::function<void(platform::Scene&)> more = {}) {
        platform::Scene& s = openScene(name, [more](platform::Scene& scene) {
            addServiceObjects(scene);
            if (more) more(scene);
        });
        frames(1);
        return s;
    }
    game::AdsPluginScript& facade() { return *game::AdsPluginScript::instance; }

    platform::ScriptedAdsSdk* ads = nullptr;
    std::shared_ptr<platform::ScriptedDialogPlugin> dialogs;
    platform::ScriptedSocialService* social = nullptr;
    platform::ScriptedShareSheet* share = nullptr;
};

}  // namespace services_testing
