/*
 * Draws a recorded run beside the live one and shows how far ahead or behind the player is. At the
 * start each recorded part gets an object with copies of the bike's renderers; each update then
 * works out the current step, places the parts between two recorded samples, and refreshes the gap
 * text. The live recorder supplies both the clock and the checkpoint splits.
 */
#include "records/ghost.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "progress/best_times.hpp"
#include "progress/run_result.hpp"
#include "records/replay_recorder.hpp"

namespace game {

namespace {

const glm::vec4 kAhead{0.35f, 1.0f, 0.45f, 1.0f};
const glm::vec4 kBehind{1.0f, 0.4f, 0.35f, 1.0f};

// Searches depth first, the root included; the first match wins when names repeat.
platform::GameObject* findIn(platform::GameObject& root, const std::string& name) {
    if (root.name == name) return &root;
    for (platform::Transform* child : root.transform().children())
        if (platform::GameObject* found = findIn(child->gameObject(), name)) return found;
    return nullptr;
}

/// The look of a part: the renderers on it and on what hangs from it, down to the next body.
void collectLooks(platform::GameObject& o, bool isPart,
                  std::vector<std::pair<platform::GameObject*, platform::MeshRenderer*>>& into) {
    // isPart exempts the object the walk starts from, whose own body would otherwise end it at
    // once.
    if (!isPart && o.getComponent<platform::RigidBody>()) return;  // another part's own look
    for (platform::MeshRenderer* r : o.getComponents<platform::MeshRenderer>())
        into.push_back({&o, r});
    for (platform::Transform* child : o.transform().children())
        collectLooks(child->gameObject(), false, into);
}

/// `o`'s scale as seen from `part` (the product of the local scales in between).
glm::vec3 scaleUnder(const platform::GameObject& o, const platform::GameObject& part) {
    glm::vec3 s(1.0f);
    // Stops short of `part`, so the part's own scale stays out; for the part itself the loop does
    // not run and the result is 1.
    for (const platform::Transform* t = &o.transform(); t && t != &part.transform();
         t = t->parent())
        s *= t->localScale;
    return s;
}

}  // namespace

void GhostRider::start() {
    for (const std::string& name : track.parts) buildPart(name);
}

void GhostRider::buildPart(const std::string& name) {
    platform::Scene& scene = gameObject().scene();
    platform::GameObject& ghost = scene.createObject("Ghost" + name, &gameObject());
    // Added before the early return below, so that parts_ keeps the order of track.parts even when
    // a part has nothing to draw; update uses the index to pick the poses.
    parts_.emplace_back(ghost);
    platform::GameObject* bike = look.get();
    platform::GameObject* part = bike ? findIn(*bike, name) : nullptr;
    if (!part) return;  // a part the bike no longer has: nothing of it is drawn
    std::vector<std::pair<platform::GameObject*, platform::MeshRenderer*>> looks;
    collectLooks(*part, true, looks);
    const glm::quat partRotation = part->transform().rotation();
    const glm::vec3 partPosition = part->transform().position();
    for (auto [holder, renderer] : looks) {
        platform::GameObject& copy = scene.createObject(holder->name, &ghost);
        // Undoing the part's rotation turns world poses into poses relative to the part, so the
        // copies follow when update moves their ghost object.
        const glm::quat back = glm::inverse(partRotation);
        copy.transform().setLocalPositionAndRotation(
            back * (holder->transform().position() - partPosition),
            back * holder->transform().rotation());
        copy.transform().setLocalScale(scaleUnder(*holder, *part));
        auto& r = copy.addComponent<platform::MeshRenderer>();
        r.shape = renderer->shape;
        r.mesh = renderer->mesh;
        r.size = renderer->size;
        r.offset = renderer->offset;
        r.surface = renderer->surface;
        // Paler and see-through: the ghost never hides the bike being ridden.
        r.color = glm::vec4(glm::mix(glm::vec3(renderer->color), glm::vec3(1.0f), 0.35f), kAlpha);
        r.castsShadow = false;
    }
}

// Poses lie sample by sample, one entry per part in each. With 10 steps per sample and 4 parts,
// step 25 gives at = 2.5, so part 1 is blended halfway between entries 2 * 4 + 1 = 9 and 3 * 4 + 1
// = 13.
PartPose GhostRider::poseAt(std::size_t part, double step) const {
    const std::size_t samples = track.sampleCount();
    const std::size_t count = track.parts.size();
    // Without samples, the unsigned samples - 1 below would wrap round to a huge index.
    if (samples == 0 || part >= count) return {};
    const double at = std::max(0.0, step / static_cast<double>(track.stepsPerSample));
    // Past the end both indices meet at the last sample, so the ghost holds its final pose.
    const std::size_t i0 = std::min(static_cast<std::size_t>(at), samples - 1);
    const std::size_t i1 = std::min(i0 + 1, samples - 1);
    const float t = i0 == i1 ? 0.0f : static_cast<float>(at - static_cast<double>(i0));
    const PartPose& a = track.poses[i0 * count + part];
    const PartPose& b = track.poses[i1 * count + part];
    return {glm::mix(a.position, b.position, t), glm::slerp(a.rotation, b.rotation, t)};
}

double GhostRider::runStep() {
    // While the live bike reads its rider, its steps are the run's clock; once it stops (the
    // finish, a crash) the ghost rides on by the physics steps, to its own end.
    const ReplayRecorder* r = live.get();
    // With no recorder steps_ stands in for it, and the result is simply steps_.
    const std::uint32_t liveSteps = r ? r->steps() : steps_;
    // A change in the live count restarts the extra steps at 0. If it stops at 500 while steps_ is
    // 510, then at steps_ 530 the result is 500 + (530 - 510) = 520.
    if (liveSteps != liveSeen_) {
        liveSeen_ = liveSteps;
        stepsAtLive_ = steps_;
    }
    return static_cast<double>(liveSeen_) + static_cast<double>(steps_ - stepsAtLive_);
}

void GhostRider::update() {
    const double step = runStep();
    for (std::size_t i = 0; i < parts_.size(); ++i)
        if (platform::GameObject* p = parts_[i].get()) {
            const PartPose pose = poseAt(i, step);
            p->transform().setPositionAndRotation(pose.position, pose.rotation);
        }
    followGaps();
}

void GhostRider::followGaps() {
    // The timer runs down before new gaps are shown, so a text set in this frame keeps its full
    // kGapSeconds.
    if (gapLeft_ > 0.0) {
        gapLeft_ -= platform::engine().time().deltaTime();
        if (gapLeft_ <= 0.0)
            if (platform::Text* t = gapText.get()) t->gameObject().setActive(false);
    }
    if (const ReplayRecorder* r = live.get()) {
        const auto& reached = r->splits();
        // splitsShown_ indexes both lists, so each checkpoint is shown once and the shorter list
        // ends the loop. When several are due in one frame, the last one's text stays.
        while (splitsShown_ < reached.size() && splitsShown_ < splits.size()) {
            // Subtracted as doubles, so that reaching a checkpoint earlier than the ghost gives a
            // negative gap.
            const double behind = (static_cast<double>(reached[splitsShown_]) -
                                   static_cast<double>(splits[splitsShown_])) *
                                  platform::Time::kFixedDeltaTime;
            ++splitsShown_;
            showGap("CHECKPOINT " + std::to_string(splitsShown_), behind);
        }
    }
    // Both callbacks are tested before they are called, and finishShown_ keeps the finish gap to
    // one showing.
    if (!finishShown_ && firstEnding && firstEnding() == gameover::kLevelComplete && ridingTime) {
        finishShown_ = true;
        // showGap takes seconds: 3700 against a best of 3725 passes -0.25.
        showGap("FINISH", (hundredthsOf(ridingTime()) - bestHundredths) / 100.0);
    }
}

void GhostRider::showGap(const std::string& what, double seconds) {
    platform::Text* t = gapText.get();
    if (!t) return;
    // Rounded, not cut: 0.29 * 100.0 falls just below 29 in a double and would otherwise show as
    // 0.28.
    const int hundredths = static_cast<int>(std::lround(seconds * 100.0));
    t->text = what + "  " + formatGap(hundredths);
    // A tie takes the ahead colour, though formatGap writes it as +0.00.
    t->color = hundredths <= 0 ? kAhead : kBehind;
    t->gameObject().setActive(true);
    gapLeft_ = kGapSeconds;
}

}  // namespace game
