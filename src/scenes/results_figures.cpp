/*
 * Lays out three figures in a row, each a caption over a value, and hands back the three value
 * objects. The time and earnings texts start empty for the calling screen to write. The savings
 * text needs no caller: a behaviour on it reads the stored total again at each update, so a change
 * in the store shows by itself.
 */
#include "scenes/results_figures.hpp"

#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "scenes/ui_builder.hpp"

namespace game {

namespace {

/// Shows the stored total; the results screens themselves never write it.
class TotalEarningLabel : public platform::Behaviour<TotalEarningLabel> {
  public:
    void update() override {
        if (auto* text = gameObject().getComponent<platform::Text>())
            text->text =
                "$ " + std::to_string(platform::engine().store().getInt(keys::kTotalEarning));
    }
};

}  // namespace

ResultFigures buildResultFigures(platform::Scene& scene, platform::GameObject& parent) {
    struct Figure {
        const char* caption;
        const char* name;
        float x;
    };
    const Figure figures[] = {{"TIME LEFT", "TimeText", -230.0f},
                              {"EARNED", "EarningText", 0.0f},
                              {"SAVINGS", "TotalEarningText", 230.0f}};
    const glm::vec4 captionColor{0.8f, 0.85f, 0.9f, 1.0f};
    platform::GameObject* shown[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Figure& f = figures[i];
        // High enough in the panel that the record lines under them stand clear.
        ui::label(scene, &parent, std::string(f.name) + "Caption",
                  {.offset = {f.x, -80}, .size = {220, 36}}, f.caption, 24.0f)
            .color = captionColor;
        // The savings figure gets the smaller font, as a total can run longer than one run's
        // figures in the same 220 wide box.
        shown[i] = &ui::label(scene, &parent, f.name, {.offset = {f.x, -30}, .size = {220, 56}}, "",
                              i == 2 ? 30.0f : 40.0f)
                        .gameObject();
    }
    // Index 2 is the savings row of the table above, so reordering that table would move this
    // behaviour and swap the returned fields.
    shown[2]->addComponent<TotalEarningLabel>();
    return {shown[0], shown[1], shown[2]};
}

}  // namespace game
