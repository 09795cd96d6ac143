/*
 * Small scene scripts that work mostly on their own. Two are linked: when Player_Health runs out
 * it calls GameManager, which shows the death panel and stops time until Retry.
 */
#include "riding/bike_kit.hpp"

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_array.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"

namespace game {

using platform::engine;

void GameOver::onCollisionEnter(const platform::Collision& collision) {
    platform::Collider* other = collision.collider.get();
    if (!other || other->gameObject().tag != "Player") return;
    engine().scenes().loadScene("Game_Play");
    platform::log::info("Riding", "game Over");
}

void GameManager::start() {
    deathPanel->setActive(false);
}

void GameManager::GameOver() {
    deathPanel->setActive(true);
    ToggleTime();
}

void GameManager::ToggleTime() {
    pauseGame = !pauseGame;
    // Pausing sets the engine's time scale to 0, and the next call sets it back to 1.
    engine().time().setTimeScale(pauseGame ? 0.0f : 1.0f);
}

void GameManager::Retry() {
    // Called from the paused state, this sets time running again before the scene is reloaded.
    ToggleTime();
    engine().scenes().loadScene(engine().scenes().activeBuildIndex());
}

void Player_Health::start() {
    healthBar->maxValue = health;
    healthBar->setValue(health);
}

void Player_Health::update() {
    if (engine().input().getKeyDown("g")) TakeDamage(10.0f);
}

void Player_Health::TakeDamage(float amnt) {
    health -= amnt;
    if (health <= 0.0f) manager->GameOver();
    // Only the bar is clamped: 5 health less 10 leaves health at -5 while the bar shows 0.
    healthBar->setValue(std::clamp(health, 0.0f, 100.0f));
}

void GUIManager::start() {
    SetBike(curBikeNo);
}

void GUIManager::SetBike(int bikeNo) {
    // All bikes go off first, so that just the chosen one is left active.
    for (auto& bike : bikes) bike->setActive(false);
    platform::sceneAt(bikes, bikeNo, "bikes")->setActive(true);
}

void GUIManager::update() {
    const int count = static_cast<int>(bikes.size());
    // Without bikes the wrap below would give index 0 or -1 into an empty list.
    if (count == 0) return;
    const platform::Input& input = engine().input();
    if (input.getKeyDown("right")) {
        // The choice wraps at both ends: with three bikes, right from 2 goes to 0 and left from 0
        // goes to 2.
        curBikeNo = curBikeNo + 1 >= count ? 0 : curBikeNo + 1;
        SetBike(curBikeNo);
    }
    if (input.getKeyDown("left")) {
        curBikeNo = curBikeNo - 1 < 0 ? count - 1 : curBikeNo - 1;
        SetBike(curBikeNo);
    }
}

}  // namespace game
