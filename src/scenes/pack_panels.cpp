// The level packs on the level selection: a row of the packs under the level grid (the game's
// own first), and a panel per pack beyond it, over the grid, with the pack's name, author, date
// and description and an entry per level: its picture, its number and title, its best time in
// its medal's colour. A pack of more than fifteen levels turns its pages with < and >.
//
// Objects: "PackRow" with "PackButton<p>" (p from 0, the game's own); "Pack<p>Panel" with
// "Pack<p>Level<j>Button" (j from 1) and its "Pack<p>Level<j>BestText", and "Pack<p>Page<k>".

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "platform/base/log.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "records/record_labels.hpp"
#include "scenes/level_data.hpp"
#include "scenes/level_fingerprint.hpp"
#include "scenes/level_packs.hpp"
#include "scenes/level_thumbnail.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/records_panels.hpp"
#include "scenes/ui_builder.hpp"

namespace game::menu_parts {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

constexpr glm::vec2 kEntrySize{160, 116};
constexpr int kPerPage = 15;
constexpr std::size_t kMostPacks = 6;  // as many as the row holds beside BACK
const glm::vec4 kWhite{1.0f};

/// Shows one of its panels at a time (none: the game's own grid under them); every opening of
/// the level selection starts on the game's own levels.
class PackChoice : public platform::Behaviour<PackChoice> {
  public:
    std::vector<Ref<GameObject>> panels;        // entry p-1 is pack p's
    std::vector<Ref<platform::Text>> captions;  // entry p is pack p's button's

    void onEnable() override { show(0); }
    void show(std::size_t pack) {
        for (std::size_t i = 0; i < panels.size(); ++i)
            if (GameObject* p = panels[i].get()) p->setActive(i + 1 == pack);
        for (std::size_t i = 0; i < captions.size(); ++i)
            if (platform::Text* t = captions[i].get()) t->color = i == pack ? kAccent : kWhite;
    }
};

/// Shows one page of a pack's levels at a time.
class PackPages : public platform::Behaviour<PackPages> {
  public:
    std::vector<Ref<GameObject>> pages;
    void onEnable() override { turn(-current_); }
    void turn(int by) {
        const int last = static_cast<int>(pages.size()) - 1;
        current_ = std::clamp(current_ + by, 0, std::max(0, last));
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (GameObject* p = pages[i].get()) p->setActive(static_cast<int>(i) == current_);
    }

  private:
    int current_ = 0;
};

/// The caption ui::button puts on a button, its first child.
platform::Text& captionOf(platform::Button& button) {
    return *button.gameObject()
                .transform()
                .children()
                .front()
                ->gameObject()
                .getComponent<platform::Text>();
}

/// Where entry `index` of a page stands: a grid of five columns, as the game's own levels.
glm::vec2 entryAt(int index) {
    const int col = index % 5, row = index / 5;
    return {static_cast<float>(col - 2) * 190.0f, static_cast<float>(row - 1) * 150.0f + 5.0f};
}

struct PackEntry {
    std::string prefix;  // "Pack2Level3"
    std::filesystem::path file;
    int number = 0;
};

/// One level of a pack: its picture under its button, its number on it, its best time at its
/// foot and its title under it. A level whose file does not read shows no picture and says so
/// (riding it shows what is wrong).
void buildEntry(Scene& scene, GameObject& page, Ref<Levelselection> levels, const PackEntry& e,
                glm::vec2 at) {
    std::optional<LevelData> level;
    try {
        level = loadLevelPath(e.file);
    } catch (const std::exception& fault) {
        platform::log::warn("Menu", "The pack's level {} does not read: {}", e.file.string(),
                            fault.what());
    }
    // The grid is laid out on the full screen; the page starts at its top.
    const glm::vec2 place = at + glm::vec2(0.0f, 60.0f);
    if (level) {
        GameObject& picture = ui::panel(scene, &page, e.prefix + "Picture",
                                        {.offset = place, .size = kEntrySize}, {1, 1, 1, 1});
        picture.getComponent<platform::Image>()->texture =
            std::make_shared<const platform::Texture>(levelThumbnail(
                *level, static_cast<int>(kEntrySize.x), static_cast<int>(kEntrySize.y)));
    }
    auto& button = ui::button(scene, &page, e.prefix + "Button",
                              {.offset = place, .size = kEntrySize}, std::to_string(e.number));
    const std::string path = e.file.string();
    button.onClick.add("LoadLevelFile", [levels, path] { levels->LoadLevelFile(path); });
    ui::label(scene, &page, e.prefix + "Title",
              {.offset = place + glm::vec2(0, 72), .size = {180, 26}},
              level ? level->title : e.file.filename().string() + " (does not read)", 16.0f);
    auto& best =
        ui::label(scene, &button.gameObject(), e.prefix + "BestText",
                  {.anchor = {0.5f, 1.0f}, .offset = {0, -16}, .size = {160, 28}}, "", 17.0f);
    if (!level) return;
    auto& label = best.gameObject().addComponent<BestTimeLabel>();
    label.key = RunKey::ofFile(levelFingerprint(*level));
    label.medals = medalsOf(*level);
}

/// The pack's name, and who made it when, over its levels.
void buildPackHeader(Scene& scene, GameObject& panel, const LevelPack& pack,
                     const std::string& prefix) {
    auto& title =
        ui::label(scene, &panel, prefix + "Title",
                  {.anchor = {0.5f, 0.0f}, .offset = {0, 70}, .size = {800, 70}}, pack.name, 48.0f);
    title.color = kAccent;
    std::string by = pack.author.empty() ? "" : "by " + pack.author;
    if (!pack.date.empty()) by += (by.empty() ? "" : ", ") + pack.date;
    ui::label(scene, &panel, prefix + "Byline",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 112}, .size = {900, 30}}, by, 22.0f);
    ui::label(scene, &panel, prefix + "Description",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 140}, .size = {1100, 28}}, pack.description,
              18.0f);
}

/// A pack's panel over the level grid, leaving the row of packs and BACK below it.
GameObject& buildPackPanel(Scene& scene, GameObject& selection, Ref<Levelselection> levels,
                           const LevelPack& pack, std::size_t p) {
    const std::string prefix = fmt::format("Pack{}", p);
    GameObject& panel = ui::panel(
        scene, &selection, prefix + "Panel",
        {.anchor = {0.5f, 0.0f}, .offset = {0, 0}, .size = {1280, 600}, .pivot = {0.5f, 0.0f}},
        {0.04f, 0.05f, 0.09f, 1.0f}, false);
    buildPackHeader(scene, panel, pack, prefix);
    auto& pages = panel.addComponent<PackPages>();
    for (std::size_t j = 0; j < pack.levels.size(); ++j) {
        const int index = static_cast<int>(j) % kPerPage;
        if (index == 0)
            pages.pages.emplace_back(
                ui::panel(scene, &panel, fmt::format("{}Page{}", prefix, pages.pages.size() + 1),
                          {.size = {1280, 600}}, kClear));
        buildEntry(
            scene, *pages.pages.back(), levels,
            {fmt::format("{}Level{}", prefix, j + 1), pack.levels[j], static_cast<int>(j) + 1},
            entryAt(index));
    }
    if (pages.pages.size() > 1) {
        Ref<PackPages> turner(pages);
        ui::button(scene, &panel, prefix + "PrevPage", {.offset = {-590, 60}, .size = {60, 120}},
                   "<")
            .onClick.add("previous page", [turner] { turner->turn(-1); });
        ui::button(scene, &panel, prefix + "NextPage", {.offset = {590, 60}, .size = {60, 120}},
                   ">")
            .onClick.add("next page", [turner] { turner->turn(1); });
    }
    return panel;
}

}  // namespace

void buildPackChoice(Scene& scene, LevelObjects& objects, Ref<Levelselection> levels) {
    std::vector<LevelPack> packs = findLevelPacks();
    if (packs.size() <= 1) return;  // the game's own alone: its grid is the whole choice
    if (packs.size() > kMostPacks) {
        platform::log::warn("Menu", "{} level packs found; the level selection shows the first {}",
                            packs.size(), kMostPacks);
        packs.resize(kMostPacks);
    }
    std::vector<Ref<GameObject>> panels;
    for (std::size_t p = 1; p < packs.size(); ++p)
        panels.emplace_back(buildPackPanel(scene, *objects.panel, levels, packs[p], p));
    GameObject& row = scene.createObject("PackRow", objects.panel);
    auto& choice = row.addComponent<PackChoice>();
    choice.panels = panels;
    Ref<PackChoice> chooser(choice);
    for (std::size_t p = 0; p < packs.size(); ++p) {
        const float x = 250.0f + 82.5f + static_cast<float>(p) * 170.0f;
        auto& button =
            ui::button(scene, &row, fmt::format("PackButton{}", p),
                       {.anchor = {0.0f, 1.0f}, .offset = {x, -60}, .size = {165, 56}}, "");
        button.onClick.add("show pack", [chooser, p] { chooser->show(p); });
        // A pack's name in a smaller hand than a button's, to fit the row.
        platform::Text& caption = captionOf(button);
        caption.text = packs[p].name;
        caption.fontSize = 17.0f;
        choice.captions.emplace_back(caption);
    }
}

}  // namespace game::menu_parts
