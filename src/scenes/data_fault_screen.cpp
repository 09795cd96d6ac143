#include "scenes/data_fault_screen.hpp"

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "progress/scene_names.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/ui_builder.hpp"

namespace game {

namespace {

const glm::vec4 kBackdrop{0.04f, 0.05f, 0.09f, 1.0f};
const glm::vec4 kPanel{0.30f, 0.07f, 0.07f, 0.95f};
constexpr std::size_t kLineWidth = 64;  // characters of the message that fit the panel

/// `text` in lines of at most `width` characters, broken at spaces (a longer word, a path, is
/// cut where it must be).
std::string wrapped(const std::string& text, std::size_t width) {
    std::string out, line;
    auto flush = [&] {
        if (!out.empty()) out += '\n';
        out += line;
        line.clear();
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        std::string word = text.substr(at, space == std::string::npos ? space : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        while (word.size() > width) {
            if (!line.empty()) flush();
            line = word.substr(0, width);
            word.erase(0, width);
            flush();
        }
        if (!line.empty() && line.size() + 1 + word.size() > width) flush();
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) flush();
    return out;
}

/// The message without the JSON library's own tag ("[json.exception.type_error.302] "), which
/// tells a player nothing; the log keeps it.
std::string forThePlayer(std::string what) {
    const std::size_t tag = what.find("[json.exception.");
    const std::size_t end = tag == std::string::npos ? tag : what.find("] ", tag);
    if (end != std::string::npos) what.erase(tag, end + 2 - tag);
    return what;
}

}  // namespace

void buildDataFaultScreen(platform::Scene& scene, const std::string& title, const std::string& what,
                          FaultExit exit) {
    addCommonObjects(scene);
    platform::GameObject& canvas = scene.createObject("Canvas");
    ui::panel(scene, &canvas, "Backdrop", {.size = {1280, 720}}, kBackdrop);
    platform::GameObject& panel =
        ui::panel(scene, &canvas, "DataErrorPanel", {.size = {1040, 500}}, kPanel);
    ui::label(scene, &panel, "DataErrorTitle",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 60}, .size = {980, 70}}, title, 44.0f);
    ui::label(scene, &panel, "DataErrorText", {.offset = {0, -10}, .size = {980, 240}},
              wrapped(forThePlayer(what), kLineWidth), 24.0f);
    const ui::Place place{.anchor = {0.5f, 1.0f}, .offset = {0, -60}, .size = {220, 70}};
    if (exit == FaultExit::BackToMenu) {
        ui::button(scene, &panel, "DataErrorBackButton", place, "BACK")
            .onClick.add("back to the main menu",
                         [] { platform::engine().scenes().loadScene(scenes::kMainmenu); });
    } else {
        ui::button(scene, &panel, "DataErrorQuitButton", place, "QUIT").onClick.add("quit", [] {
            platform::engine().app().quit();
        });
    }
}

void showDataFault(platform::Scene& scene, FaultExit exit, const std::string& what) {
    // The scene manager's own words for a refused scene, so one search of the log finds both.
    platform::log::error("Scene", "Scene '{}' refused: {}", scene.name(), what);
    buildDataFaultScreen(scene,
                         exit == FaultExit::BackToMenu ? "THIS LEVEL CANNOT BE PLAYED"
                                                       : "THE GAME'S DATA CANNOT BE READ",
                         what, exit);
}

}  // namespace game
