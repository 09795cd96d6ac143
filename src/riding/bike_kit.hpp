#pragma once
// Small scripts of the bike kit a scene may carry: a deadly object, a death panel with pause and
// retry, a health bar, and a switch between several bikes.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

/// Touching this object as the player loads "Game_Play".
class GameOver : public platform::Behaviour<GameOver> {
  public:
    void onCollisionEnter(const platform::Collision& collision) override;
};

class GameManager : public platform::Behaviour<GameManager> {
  public:
    platform::Ref<platform::GameObject> deathPanel;
    bool pauseGame = false;

    void start() override;
    void GameOver();
    void ToggleTime();
    void Retry();
};

class Player_Health : public platform::Behaviour<Player_Health> {
  public:
    platform::Ref<GameManager> manager;
    platform::Ref<platform::Slider> healthBar;
    float health = 100.0f;

    void start() override;
    void update() override;
    void TakeDamage(float amnt);
};

class GUIManager : public platform::Behaviour<GUIManager> {
  public:
    std::vector<platform::Ref<platform::GameObject>> bikes;
    int curBikeNo = 0;

    void start() override;
    void update() override;
    void SetBike(int bikeNo);
};

}  // namespace game
