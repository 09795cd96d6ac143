#pragma once
// HUDFPS: the on-screen frame-rate counter, refreshed every updateInterval seconds.

#include <string>

#include "platform/core/component.hpp"

namespace game {

class HUDFPS : public platform::Behaviour<HUDFPS> {
  public:
    float updateInterval = 0.5f;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;

    void start() override;
    void update() override;

    /// "59.94 FPS".
    static std::string format(float fps);
};

}  // namespace game
