#pragma once
// Deployment settings: the links the game opens and its title, from data/settings.json. They
// change per store and per release, never with the game's logic, so they are data.
//
// A missing or broken file costs one logged error; the game then runs with empty links, which
// the link opener refuses (and logs) when a button asks for one.

#include <string>

#include "platform/base/log.hpp"
#include "platform/data/json_file.hpp"

namespace game {

struct DeploymentSettings {
    std::string gameTitle = "Stunt Trials";
    std::string storePage;      // the game's page in the app store (rate buttons open it too)
    std::string developerPage;  // the developer's page in the app store ("more games")
    std::string socialPage;     // the game's social page
    std::string ratingLink;     // the store's rating link (results screen)
};

/// Reads data/settings.json now. Errors are logged and give the defaults above.
inline DeploymentSettings loadDeploymentSettings() {
    DeploymentSettings s;
    try {
        platform::readJsonFile("settings.json", [&](const nlohmann::json& doc) {
            s.gameTitle = doc.at("gameTitle").get<std::string>();
            const auto& links = doc.at("links");
            s.storePage = links.at("storePage").get<std::string>();
            s.developerPage = links.at("developerPage").get<std::string>();
            s.socialPage = links.at("socialPage").get<std::string>();
            s.ratingLink = links.at("rating").get<std::string>();
            return 0;
        });
    } catch (const std::exception& e) {
        platform::log::error("Settings", "{}", e.what());
    }
    return s;
}

/// The settings of this process, read once on first use (the file does not change while the
/// game runs).
inline const DeploymentSettings& deploymentSettings() {
    static const DeploymentSettings settings = loadDeploymentSettings();
    return settings;
}

}  // namespace game
