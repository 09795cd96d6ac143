#pragma once
// What the frame asks of the devices around the game. The engine knows the sound device and the
// ads SDK only through these: the app passes the real ones in (the audio module's AudioDevice,
// the services module's AdsSdk) and tests pass fakes, so core never builds either itself.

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

}  // namespace platform
