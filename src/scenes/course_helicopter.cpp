// The helicopter interlude at the start of a course: the helicopter hovering over the start with
// its two rotors and its sound, the camera that watches it, the pad around the start that the
// bicycle stands in, wherever the run starts (so the chain starts with the ride, once), and the
// presentation camera high over the course for the four captions. The fades and the captions are
// the HUD's.
//
// Objects under "Course<n>": "Helicopter" (with "MainRotor", "TailRotor"), "HelicopterPad"
// (HelecopterLogic), "HelicopterCamera", "CourseShowCamera".

#include <glm/gtc/quaternion.hpp>

#include "course/helecopter_logic.hpp"
#include "course/level_layout.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/gameplay_parts.hpp"
#include "scenes/sound_bank.hpp"

namespace game::gameplay_parts {

using platform::GameObject;
using platform::Primitive;
using platform::Scene;

namespace {

/// The pad the interlude starts from, once a run. On the course's first frame it moves to where
/// the bicycle stands: a run started from a course checkpoint stands it far from the start, and
/// without it in the pad the interlude would never hand the riding view and the controls back.
/// Once something has entered it, its volume goes: riding back over the start later in the run
/// must not play the whole interlude again while the clock runs.
class InterludePad : public platform::Behaviour<InterludePad> {
  public:
    glm::vec3 lift{0.0f, 1.5f, 0.0f};

    void update() override {
        if (placed_) return;
        placed_ = true;
        Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
        if (!bike || !bike->body) return;
        gameObject().transform().setPositionAndRotation(bike->body->transform().position() + lift,
                                                        gameObject().transform().rotation());
    }
    void onTriggerEnter(platform::Collider&) override {
        // Every collider entering in this step is handed over already; the chain they start
        // runs as one.
        if (auto* volume = gameObject().getComponent<platform::Collider>())
            volume->setEnabled(false);
    }

  private:
    bool placed_ = false;
};

const glm::vec4 kBody{0.15f, 0.3f, 0.2f, 1.0f};
const glm::vec4 kRotor{0.12f, 0.12f, 0.12f, 1.0f};

/// A camera at `at` looking at `target`, hidden until its moment.
GameObject& lookingCamera(Scene& scene, GameObject& group, const char* name, glm::vec3 at,
                          glm::vec3 target) {
    GameObject& camera = scene.createObject(name, &group);
    camera.transform().setLocalPosition(at);
    // Our forward is +z: the left-handed look-at keeps it toward the target.
    camera.transform().setRotation(
        glm::quatLookAtLH(glm::normalize(target - at), glm::vec3(0, 1, 0)));
    camera.addComponent<platform::Camera>().fieldOfView = 55.0f;
    camera.setActive(false);
    return camera;
}

GameObject& buildAirframe(Scene& scene, GameObject& group, glm::vec3 at) {
    GameObject& heli = scene.createObject("Helicopter", &group);
    heli.transform().setLocalPosition(at);
    shape(scene, heli, "Cabin", Primitive::Sphere, {2.4f, 1.6f, 1.6f}, {}, kBody);
    shape(scene, heli, "Tail", Primitive::Box, {3.0f, 0.3f, 0.3f}, {-2.4f, 0.2f, 0}, kBody);
    shape(scene, heli, "Skids", Primitive::Box, {2.2f, 0.08f, 1.4f}, {0, -1.0f, 0}, kRotor);
    GameObject& main = scene.createObject("MainRotor", &heli);
    main.transform().setLocalPosition({0, 0.95f, 0});
    shape(scene, main, "MainBladeA", Primitive::Box, {5.0f, 0.05f, 0.25f}, {}, kRotor);
    shape(scene, main, "MainBladeB", Primitive::Box, {0.25f, 0.05f, 5.0f}, {}, kRotor);
    main.addComponent<Helefan>().speed = 24.0f;
    GameObject& tail = scene.createObject("TailRotor", &heli);
    tail.transform().setLocalPosition({-3.8f, 0.4f, 0.2f});
    shape(scene, tail, "TailBladeA", Primitive::Box, {1.0f, 0.12f, 0.04f}, {}, kRotor);
    shape(scene, tail, "TailBladeB", Primitive::Box, {0.12f, 1.0f, 0.04f}, {}, kRotor);
    tail.addComponent<HeleSmallFan>().speed = 30.0f;
    auto& sound = heli.addComponent<platform::AudioSource>();
    sound.clip = soundBank().rotor;
    sound.loop = true;
    sound.channel = platform::AudioChannel::Effects;
    sound.playOnAwake = true;
    sound.spatial = true;
    sound.volume = 0.5f;
    return heli;
}

}  // namespace

void buildHelicopter(Scene& scene, GameObject& group, const CourseData& c, const SharedWorld& world,
                     const HudObjects& hud) {
    const glm::vec3 start = spotPosition(c, {c.start, 0.0f});
    GameObject& heli = buildAirframe(scene, group, start + glm::vec3(6.0f, 6.5f, 4.0f));
    GameObject& heleCam =
        lookingCamera(scene, group, "HelicopterCamera", start + glm::vec3(-6.0f, 3.0f, -9.0f),
                      heli.transform().localPosition);
    heleCam.setActive(true);  // the scene opens seen through it
    GameObject& show =
        lookingCamera(scene, group, "CourseShowCamera", start + glm::vec3(10.0f, 25.0f, -30.0f),
                      start + glm::vec3(60.0f, 0.0f, 0.0f));

    // The pad around the start: the bicycle stands in it, so the chain starts with the ride,
    // once.
    GameObject& pad = volume(scene, group, "HelicopterPad", "Untagged",
                             start + glm::vec3(0, 1.5f, 0), {3.0f, 3.0f, 5.0f});
    pad.addComponent<InterludePad>();
    auto& logic = pad.addComponent<HelecopterLogic>();
    logic.maincam = *world.mainCamera;
    logic.helecam = heleCam;
    logic.fadeinimage = *hud.fadeIn;
    logic.fadeoutimage = *hud.fadeOut;
    logic.camerashow = show;
    // The controls' holder, not the controls: OK shows those while the interlude runs, and
    // they stay out of sight until its last step shows the holder.
    logic.controols = *hud.controlsHolder;
    logic.hele = heli;
    // The captions are the HUD's: this level writes its own into them when it is shown.
    auto* layout = group.getComponent<LevelLayout>();
    for (std::size_t k = 0; k < 4; ++k)
        layout->texts.push_back({*hud.captionTexts[k], c.helicopterCaptions[k]});
    logic.text1 = *hud.captions[0];
    logic.text2 = *hud.captions[1];
    logic.text3 = *hud.captions[2];
    logic.text4 = *hud.captions[3];
}

}  // namespace game::gameplay_parts
