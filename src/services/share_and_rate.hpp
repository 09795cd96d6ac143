#pragma once
// ShareAndRate: two buttons of a screen. Share sends the game's title and store link as a short
// text through the platform's share sheet (a chooser "Share Via" over a plain-text send); rate
// opens the store's rating link. It keeps nothing and stores nothing; the game never learns
// whether the player shared, cancelled or rated. Sharing is only built for the game's own
// platform: the other platform's share button does nothing.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/sequence.hpp"

namespace game {

class ShareAndRate : public platform::Behaviour<ShareAndRate> {
  public:
    /// Both editable in the scene; empty ones are sent empty.
    std::string subject;  // the game's title, by default
    std::string body;     // the game's store page, by default

    ShareAndRate();

    void OnAndroidTextSharingClick();
    void OniOSTextSharingClick() {}
    void RateUs();

    platform::Sequence ShareAndroidText();
};

}  // namespace game
