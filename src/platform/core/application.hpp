#pragma once
// The application around the game: quitting, opening links, the screen and its sleep timeout.

#include <memory>
#include <string>
#include <vector>

namespace platform {

/// Opens a link outside the game (the desktop's link opener, a phone's browser).
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    virtual void open(const std::string& url) = 0;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Application {
  public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;

    Application();
    ~Application();

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    /// Opens http(s) and market links through the link opener; anything else is refused with a
    /// logged error (a link is never handed to a shell).
    void openURL(const std::string& url);
    void setLinkOpener(std::unique_ptr<LinkOpener> opener);
    /// Links opened so far (headless runs and tests read them).
    const std::vector<std::string>& openedLinks() const { return openedLinks_; }

    int sleepTimeout = kSystemSetting;
    int screenWidth = 1280;
    int screenHeight = 720;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;

  private:
    bool quitRequested_ = false;
    std::unique_ptr<LinkOpener> opener_;
    std::vector<std::string> openedLinks_;
};

}  // namespace platform
