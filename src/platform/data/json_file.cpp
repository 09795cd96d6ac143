/*
 * Reads a JSON data file whole, then parses it, turning a failure at either stage into a
 * SceneDataError.
 */
#include "platform/data/json_file.hpp"

#include <cstdlib>

#include "platform/base/files.hpp"

#ifndef STUNT_DATA_DIR
// Applies only when the build defines no folder; being relative, it resolves against the working
// directory.
#define STUNT_DATA_DIR "data"
#endif

namespace platform {

std::filesystem::path dataDirectory() {
    // A variable set to an empty string counts as unset.
    if (const char* env = std::getenv("STUNT_TRIALS_DATA"); env && *env) return env;
    return STUNT_DATA_DIR;
}

SceneDataError jsonFault(const std::string& file, const nlohmann::json::exception& e) {
    // With JSON_DIAGNOSTICS the message carries the path of the value, as "(/spawnPoints/2) ...".
    return SceneDataError("data file " + file + ": " + e.what());
}

nlohmann::json loadJsonFile(const std::string& relativePath) {
    const std::filesystem::path path = dataDirectory() / relativePath;
    std::string text;
    try {
        text = files::readFile(path, kMaxDataFileBytes);
    } catch (const files::FileError& e) {
        // Adds no path here, so the message names the file only through the FileError's own text.
        throw SceneDataError(std::string("data file ") + e.what());
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw jsonFault(relativePath, e);
    }
}

}  // namespace platform
