#pragma once
// What the frame asks of the devices around the game. The engine knows the sound device, the
// ads SDK, the other outside services and the player's timed input only through these: the app
// passes the real ones in (the audio module's AudioDevice, the services module's AdsSdk and
// OutsideServices, the app's input of the window, input files and demo rides) and tests pass
// fakes, so core never builds any of them itself.

#include <optional>

namespace platform {

/// The sound device as the frame drives it.
class FrameAudio {
  public:
    virtual ~FrameAudio() = default;
    /// Once a frame, after lateUpdate: the playing sources follow their components.
    virtual void update() = 0;
    /// Holds every sound where it is while the game is held behind a full-screen ad, or lets
    /// it go on.
    virtual void setPaused(bool paused) = 0;
};

/// The ads SDK as the frame drives it.
class FrameAds {
  public:
    virtual ~FrameAds() = default;
    /// Once a frame, before service events are delivered: finishes loads whose time has come.
    virtual void update(double unscaledTime) = 0;
    /// True while an interstitial or a video covers the screen: the engine holds the game.
    virtual bool fullScreenAdUp() const = 0;
};

/// The outside services besides the ads (the social game service, the share sheet, the native
/// dialogs) as the frame drives them.
class FrameServices {
  public:
    virtual ~FrameServices() = default;
    /// Once a frame, right after the ads SDK's update: answers whose time has come.
    virtual void update(double unscaledTime) = 0;
    /// The service's own screen covering the game, as the log names it ("the leaderboard
    /// screen"), or null: the engine holds the game behind it as behind a full-screen ad.
    virtual const char* holdingScreen() const = 0;
    /// True while a native dialog is up. It is modal: the game keeps running, but nothing of the
    /// player's devices reaches it (keys, pad, taps, tilt) until it is answered.
    virtual bool dialogUp() const { return false; }
};

/// The player's input with the moment each event happened, played into the game as the frame's
/// walk reaches that moment (see Engine::frame): an event acts from the first fixed step that
/// ends at or after it, whatever the length of the frame it came in.
class FrameInput {
  public:
    virtual ~FrameInput() = default;
    /// A frame spans (start, end] of unscaled time: what came in since the last frame (the
    /// window's events) is placed on it.
    virtual void beginFrame(double start, double end) = 0;
    /// The unscaled moment of the next event that can play in this frame, if any.
    virtual std::optional<double> nextEventTime() = 0;
    /// Plays every event due by the unscaled moment `now`.
    virtual void playUntil(double now) = 0;
    /// The frame's events are all in, before the updates: the frame's touches close.
    virtual void endFrame() = 0;
};

}  // namespace platform
