#pragma once
// A native ad: an ad delivered as parts (icon, ad-choices logo, headline, advertiser, store, body)
// that the game lays out in its own widgets. The game registers the widgets' objects that show
// the parts; the SDK then counts an impression once one of them is on screen and takes a tap on
// any of them as a click on the ad.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/render/texture.hpp"

namespace platform {

struct NativeAdParts {
    std::string headline;
    std::string advertiser;
    std::string store;  // may be empty
    std::string body;
    SharedTexture icon;  // may be empty
    SharedTexture adChoicesLogo;
};

class UnifiedNativeAd {
  public:
    /// `onClick` is the SDK's: what a click on the ad does (open the advertiser's page).
    explicit UnifiedNativeAd(NativeAdParts parts, std::function<void()> onClick = {})
        : parts_(std::move(parts)), onClick_(std::move(onClick)) {}

    SharedTexture getIconTexture() const { return parts_.icon; }
    SharedTexture getAdChoicesLogoTexture() const { return parts_.adChoicesLogo; }
    const std::string& getHeadlineText() const { return parts_.headline; }
    const std::string& getAdvertiserText() const { return parts_.advertiser; }
    const std::string& getStore() const { return parts_.store; }
    const std::string& getBodyText() const { return parts_.body; }

    /// Registers the object that shows a part; false for an object that is gone.
    bool registerIconImageGameObject(GameObject& object) { return enlist(object); }
    bool registerAdChoicesLogoGameObject(GameObject& object) { return enlist(object); }
    bool registerHeadlineTextGameObject(GameObject& object) { return enlist(object); }
    bool registerBodyTextGameObject(GameObject& object) { return enlist(object); }
    /// The registered objects, in the order they were registered.
    const std::vector<Ref<GameObject>>& registeredObjects() const { return registered_; }

    /// The SDK's side: an impression counts once, the first time a registered object is shown.
    void countImpressionIfShown() {
        if (impressions_ > 0) return;
        for (const Ref<GameObject>& o : registered_)
            if (GameObject* g = o.get(); g && g->activeInHierarchy()) {
                impressions_ = 1;
                return;
            }
    }
    /// A tap landed on a registered object.
    void click() {
        ++clicks_;
        if (onClick_) onClick_();
    }
    int impressions() const { return impressions_; }
    int clicks() const { return clicks_; }

  private:
    bool enlist(GameObject& object) {
        if (object.destroyed()) return false;
        registered_.emplace_back(object);
        return true;
    }

    NativeAdParts parts_;
    std::function<void()> onClick_;
    std::vector<Ref<GameObject>> registered_;
    int impressions_ = 0;
    int clicks_ = 0;
};

}  // namespace platform
