// The garage: the showroom with the bikes on show, and the panel over it (the savings, the
// buttons, the price, a card of figures per bike); its dialogs come from menu_dialogs.cpp.

#include <string>

#include "menus/viewer_controls.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/bike_model.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/ui_builder.hpp"
#include "scenes/vehicle_data.hpp"

namespace game::menu_parts {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

/// Turns the showroom camera while its object (the garage panel) is shown.
class ShowroomTurn : public platform::Behaviour<ShowroomTurn> {
  public:
    Ref<MouseOrbitScript> orbit;
    float degreesPerFrame = 0.15f;
    void onEnable() override {
        if (auto* o = orbit.get()) o->rotateSpeed = degreesPerFrame;
    }
    void onDisable() override {
        if (auto* o = orbit.get()) o->rotateSpeed = 0.0f;
    }
};

/// A bike for looking at: the riding bike's own model in its colours, no physics. It faces +x
/// inside `turntable`, wheels on y = 0.
void displayBike(Scene& scene, GameObject& turntable, const VehicleDef& def) {
    for (const BikePiece& piece : machinePieces(def)) {
        GameObject& o = scene.createObject(piece.part, &turntable);
        o.transform().setLocalPosition(piece.at);
        auto& look = o.addComponent<platform::MeshRenderer>();
        look.mesh = piece.mesh;
        look.color = glm::vec4(1.0f);
    }
}

/// One slot object per bike, inactive; the full garage parks them all on one spot, the compact
/// one lines them up on turntables.
void buildBikesOnShow(Scene& scene, GarageVariant variant, int slots, GarageObjects& garage) {
    const auto& bikes = vehicleCatalogue().motorbikes;
    GameObject& line = scene.createObject("GarageBikes");
    constexpr float kSpacing = 4.0f;
    for (int k = 0; k < slots; ++k) {
        GameObject& slot = scene.createObject("ShowBike" + std::to_string(k + 1), &line);
        if (variant == GarageVariant::Compact)
            slot.transform().setLocalPosition({kSpacing * static_cast<float>(k), 0.1f, 0.0f});
        else
            slot.transform().setLocalPosition({0.0f, 0.1f, 0.0f});
        GameObject& turntable = scene.createObject("Turntable", &slot);
        displayBike(scene, turntable, bikes[static_cast<std::size_t>(k)]);
        if (variant == GarageVariant::Compact) turntable.addComponent<ObjectRotate>().speed = 25.0f;
        slot.setActive(false);
        garage.bikes.push_back(&slot);
    }
}

/// The full garage's camera orbits the bike on show; the compact one's travels along the line.
void placeShowroomCamera(GarageVariant variant, GameObject& camera, GameObject& orbitTarget) {
    if (variant == GarageVariant::Full) {
        camera.transform().setRotation(yawPitch(12.0f, -25.0f));
        auto& orbit = camera.addComponent<MouseOrbitScript>();
        orbit.target = orbitTarget;
        orbit.distance = 4.6f;
        orbit.yMinLimit = 2.0f;
        orbit.yMaxLimit = 35.0f;
        orbit.rotateSpeed = 0.0f;  // see ShowroomTurn
        camera.transform().setPosition(orbitTarget.transform().position() +
                                       yawPitch(12.0f, -25.0f) * glm::vec3(0, 0, -4.6f));
    } else {
        camera.transform().setPosition({0.0f, 1.2f, -4.8f});
    }
}

}  // namespace

void buildShowroom(Scene& scene, GarageVariant variant, int slots, GarageObjects& garage,
                   GameObject& camera) {
    GameObject& room = scene.createObject("Showroom");
    mesh(scene, room, "Floor", platform::Primitive::Box, {60, 0.2f, 30}, {0, -0.1f, 0},
         {0.18f, 0.19f, 0.22f, 1.0f});
    mesh(scene, room, "Plinth", platform::Primitive::Cylinder, {3.6f, 0.1f, 3.6f}, {0, 0.05f, 0},
         kAccent * glm::vec4(0.6f, 0.6f, 0.6f, 1.0f));
    GameObject& orbitTarget = scene.createObject("OrbitTarget", &room);
    orbitTarget.transform().setLocalPosition({0.0f, 0.7f, 0.0f});
    buildBikesOnShow(scene, variant, slots, garage);
    placeShowroomCamera(variant, camera, orbitTarget);
}

namespace {

/// The bar along the top: the title and the savings (left of the title: the banner holds the
/// top right corner from the main menu on). Returns the bar.
GameObject& buildTopBar(Scene& scene, GameObject& panel, GarageObjects& garage) {
    GameObject& top =
        ui::panel(scene, &panel, "GarageTopBar",
                  {.anchor = {0.5f, 0.0f}, .offset = {0, 45}, .size = {1280, 90}}, kBar);
    auto& title = ui::label(scene, &top, "GarageTitle", {.size = {500, 70}}, "GARAGE", 48.0f);
    title.color = kAccent;
    garage.cash =
        &ui::label(scene, &top, "CashText",
                   {.anchor = {0.0f, 0.5f}, .offset = {400, 0}, .size = {220, 60}}, " $ 0", 36.0f);
    garage.cash->color = kGold;
    return top;
}

/// Back, next, and the arrows that browse the bikes.
void buildNavigation(Scene& scene, GameObject& panel, Ref<GarageScreen> screen,
                     GarageObjects& garage) {
    ui::button(scene, &panel, "GarageBackButton",
               {.anchor = {0.0f, 1.0f}, .offset = {120, -60}, .size = {200, 70}}, "BACK")
        .onClick.add(screen, "BackButtonFun", &GarageScreen::BackButtonFun);
    ui::button(scene, &panel, "GarageNextButton",
               {.anchor = {1.0f, 1.0f}, .offset = {-120, -60}, .size = {200, 70}}, "NEXT")
        .onClick.add(screen, "NextBtnFun", &GarageScreen::NextBtnFun);
    auto& left = ui::button(scene, &panel, "GarageLeftButton",
                            {.anchor = {0.0f, 0.5f}, .offset = {70, 0}, .size = {90, 120}}, "<");
    left.onClick.add(screen, "LeftFun", &GarageScreen::LeftFun);
    garage.left = &left.gameObject();
    auto& right = ui::button(scene, &panel, "GarageRightButton",
                             {.anchor = {1.0f, 0.5f}, .offset = {-70, 0}, .size = {90, 120}}, ">");
    right.onClick.add(screen, "RightFun", &GarageScreen::RightFun);
    garage.right = &right.gameObject();
}

/// The lock badge and the unlock button, shown while the bike on show is locked.
void buildLockBadge(Scene& scene, GameObject& panel, Ref<GarageScreen> screen,
                    GarageObjects& garage) {
    garage.lockedImage = &ui::panel(scene, &panel, "LockedImage",
                                    {.anchor = {0.5f, 0.0f}, .offset = {0, 135}, .size = {220, 56}},
                                    {0.75f, 0.12f, 0.1f, 0.9f}, false);
    ui::label(scene, garage.lockedImage, "LockedText", {.size = {220, 64}}, "LOCKED", 34.0f);
    auto& buy =
        ui::button(scene, &panel, "BuyButton",
                   {.anchor = {1.0f, 1.0f}, .offset = {-120, -145}, .size = {200, 70}}, "UNLOCK");
    buy.onClick.add(screen, "showDialogs", &GarageScreen::showDialogs);
    garage.buy = &buy.gameObject();
    garage.buy->setActive(false);
}

/// The full garage's price tag and its free cash behind a video; the compact garage pays its
/// free cash at once.
void buildPriceAndFreeCash(Scene& scene, GameObject& panel, GameObject& top,
                           Ref<GarageScreen> screen, Ref<VehicleSelection> full,
                           GarageObjects& garage) {
    if (!full) {
        ui::button(scene, &top, "FreeCashButton",
                   {.anchor = {0.0f, 0.5f}, .offset = {150, 0}, .size = {240, 60}}, "+$100")
            .onClick.add(screen, "showAd", &GarageScreen::showAd);
        return;
    }
    GameObject& priceTag =
        ui::panel(scene, &panel, "PriceTag",
                  {.anchor = {0.5f, 1.0f}, .offset = {0, -110}, .size = {260, 50}}, kBar);
    // The caption sits on the tag's top edge, so the tag reads well with or without it.
    garage.priceCaption =
        &ui::label(scene, &priceTag, "PriceCaption",
                   {.anchor = {0.5f, 0.0f}, .offset = {0, -14}, .size = {200, 28}}, "PRICE $",
                   22.0f)
             .gameObject();
    // The garage writes the label (the price, or OWNED) from the moment it opens.
    garage.price = &ui::label(scene, &priceTag, "PriceText", {.size = {240, 50}}, "", 30.0f);
    garage.price->color = kGold;
    ui::button(scene, &top, "FreeCashButton",
               {.anchor = {0.0f, 0.5f}, .offset = {150, 0}, .size = {240, 60}}, "FREE CASH")
        .onClick.add(full, "FreeCashBtnFun", &VehicleSelection::FreeCashBtnFun);
}

/// One card of figures per bike, shown with it; the first bike's card goes with the bike the
/// garage shows on its first run.
void buildBikeCards(Scene& scene, GameObject& panel, int slots, GarageObjects& garage) {
    const auto& bikes = vehicleCatalogue().motorbikes;
    for (int k = 0; k < slots; ++k) {
        const VehicleDef& def = bikes[static_cast<std::size_t>(k)];
        GameObject& card = ui::panel(
            scene, &panel, "BikeCard" + std::to_string(k + 1),
            {.anchor = {0.0f, 0.5f}, .offset = {290, -40}, .size = {300, 200}}, kBar, false);
        auto& name = ui::label(scene, &card, "CardName",
                               {.anchor = {0.5f, 0.0f}, .offset = {0, 35}, .size = {280, 50}},
                               def.name, 36.0f);
        name.color = glm::vec4(def.color, 1.0f);
        ui::label(scene, &card, "CardSpeed", {.offset = {0, 0}, .size = {280, 40}},
                  "TOP SPEED  " + std::to_string(static_cast<int>(def.speed)), 24.0f);
        ui::label(scene, &card, "CardGrip", {.offset = {0, 40}, .size = {280, 40}},
                  "GRIP  " + std::to_string(static_cast<int>(def.tyreGrip * 100.0f)) + "%", 24.0f);
        garage.cards.push_back(&card);
    }
    garage.cards.front()->setActive(true);
}

}  // namespace

GarageObjects buildGaragePanel(Scene& scene, MenuObjects& menu, GarageVariant variant, int slots,
                               Ref<GarageScreen> screen, Ref<VehicleSelection> full) {
    GarageObjects garage{};
    garage.panel = &ui::panel(scene, menu.canvas, "VehicleSelectionPanel", {.size = {1280, 720}},
                              kClear, false);
    GameObject& panel = *garage.panel;
    if (variant == GarageVariant::Full) {
        // Drags anywhere on the open view turn the camera; the buttons lie on top of it.
        auto& surface =
            scene.createObject("ViewerSurface", &panel).addComponent<PointerEventTrigger>();
        surface.rect = ui::rectOf({.size = {1280, 720}});
    }
    GameObject& top = buildTopBar(scene, panel, garage);
    buildNavigation(scene, panel, screen, garage);
    buildLockBadge(scene, panel, screen, garage);
    buildPriceAndFreeCash(scene, panel, top, screen, full, garage);
    buildBikeCards(scene, panel, slots, garage);
    buildGarageDialogs(scene, *menu.canvas, screen, full, garage);
    return garage;
}

void turnShowroomWithGarage(GameObject& camera, GarageObjects& garage) {
    // A slow showroom turn while nobody drags, with the garage open only: behind the other
    // screens the showroom stands still, so a still menu is a still picture.
    if (auto* orbit = camera.getComponent<MouseOrbitScript>())
        garage.panel->addComponent<ShowroomTurn>().orbit = Ref<MouseOrbitScript>(*orbit);
}

}  // namespace game::menu_parts
