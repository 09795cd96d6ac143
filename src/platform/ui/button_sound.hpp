#pragma once
// The click a button makes when the player clicks it, on the interface channel, so every button
// of every screen answers the same way without each screen wiring a sound of its own.

#include <cstdint>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace platform {

/// Sits on an object with an AudioSource; the first one awake serves every button until its
/// object goes (each scene may carry one: the next scene's takes over). A button clicks after
/// its click operations ran, unless they played an interface sound of their own (a screen's own
/// click: one is enough), and only when something is bound to its click: the held riding
/// controls work on press and release and would otherwise click all through a ride.
class ButtonSound : public Behaviour<ButtonSound> {
  public:
    static Ref<ButtonSound> instance;
    ClipRef click;

    void awake() override;

    /// The interface sounds started so far; what afterClick compares with.
    static std::uint64_t interfaceSounds();
    /// Plays the click unless an interface sound started since `before` was taken.
    static void afterClick(std::uint64_t before);
};

}  // namespace platform
