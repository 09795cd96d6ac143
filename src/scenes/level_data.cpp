#include "scenes/level_data.hpp"

#include <cstdio>

#include "platform/core/scene_manager.hpp"
#include "platform/data/json_file.hpp"

namespace game {

std::string levelFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "levels/level%02d.json", number);
    return name;
}

namespace {
glm::vec3 vec3At(const nlohmann::json& j, const char* key) {
    const auto& a = j.at(key);
    if (!a.is_array() || a.size() != 3) {
        // Reported like the library's own errors, with the path of the value.
        throw nlohmann::json::type_error::create(302, std::string(key) + " must be [x, y, z]", &a);
    }
    return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()};
}
}  // namespace

LevelData loadLevelData(int number) {
    LevelData level = loadLevelFile(levelFileName(number));
    level.number = number;
    return level;
}

LevelData loadLevelFile(const std::string& file) {
    return platform::readJsonFile(file, [&](const nlohmann::json& doc) {
        LevelData level;
        level.title = doc.at("title").get<std::string>();
        level.timeLimit = doc.at("timeLimit").get<float>();
        if (level.timeLimit <= 0.0f)
            throw nlohmann::json::other_error::create(501, "timeLimit must be positive",
                                                      &doc.at("timeLimit"));
        const auto& spawns = doc.at("spawnPoints");
        if (!spawns.is_array() || spawns.size() != 4)
            throw nlohmann::json::other_error::create(
                501, "spawnPoints must list 4 poses: start and checkpoints 1 to 3", &spawns);
        for (const auto& s : spawns)
            level.spawnPoints.push_back({vec3At(s, "position"), vec3At(s, "rotation")});
        if (doc.contains("checkpoints")) {
            const auto& points = doc.at("checkpoints");
            if (!points.is_array() || points.size() > 2)
                throw nlohmann::json::other_error::create(
                    501, "checkpoints must list at most 2 volumes: checkpoints 1 and 2", &points);
            for (const auto& c : points) level.checkpoints.push_back(vec3At(c, "position"));
        }
        level.track = readTrack(doc.at("track"));
        return level;
    });
}

}  // namespace game
