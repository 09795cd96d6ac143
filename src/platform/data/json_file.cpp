#include "platform/data/json_file.hpp"

#include <cstdlib>

#include "platform/base/files.hpp"

#ifndef STUNT_DATA_DIR
#define STUNT_DATA_DIR "data"
#endif

namespace platform {

std::filesystem::path dataDirectory() {
    if (const char* env = std::getenv("STUNT_TRIALS_DATA"); env && *env) return env;
    return STUNT_DATA_DIR;
}

namespace {

/// Notes where a parse failed, and nothing else: the text is parsed a second time only to find
/// the line of a fault the library reports without one.
class FaultPosition final : public nlohmann::json_sax<nlohmann::json> {
  public:
    std::size_t at = 0;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::json::exception&) override {
        at = position;
        return false;
    }
};

/// "line 3, column 17" of the character before byte `at` of `text` (the library counts the
/// character it stopped on).
std::string lineAndColumn(const std::string& text, std::size_t at) {
    std::size_t line = 1, column = 0;
    for (std::size_t i = 0; i < at && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 0;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

nlohmann::json parseJsonText(const std::string& text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::out_of_range& e) {
        // "number overflow parsing '1e400'" says nothing of where: find it.
        FaultPosition where;
        nlohmann::json::sax_parse(text, &where);
        throw nlohmann::json::other_error::create(
            501, lineAndColumn(text, where.at) + ": " + plainJsonMessage(e), nullptr);
    }
}

std::string plainJsonMessage(const nlohmann::json::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception.", 0) == 0)
        if (const auto end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
    return what;
}

SceneDataError jsonFault(const std::string& file, const nlohmann::json::exception& e) {
    // With JSON_DIAGNOSTICS the message carries the path of the value, as "(/spawnPoints/2) ...".
    return SceneDataError("data file " + file + ": " + plainJsonMessage(e));
}

nlohmann::json loadJsonFile(const std::string& relativePath) {
    const std::filesystem::path path = dataDirectory() / relativePath;
    std::string text;
    try {
        text = files::readFile(path, kMaxDataFileBytes);
    } catch (const files::FileError& e) {
        throw SceneDataError(std::string("data file ") + e.what());
    }
    try {
        return parseJsonText(text);
    } catch (const nlohmann::json::exception& e) {
        throw jsonFault(relativePath, e);
    }
}

}  // namespace platform
