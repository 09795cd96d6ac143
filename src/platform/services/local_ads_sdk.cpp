/*
 * Stands in for an ad network without contacting one: each load waits a set delay, then a seeded
 * random draw decides whether it fills and with which house ad. Each handle the game holds is also
 * a LocalAd that points weakly back to one shared Core, which keeps the clock, the generator, the
 * ad lists and the single full-screen slot. update() drives it all by setting the clock and then
 * answering the loads that have come due. Results reach the game through deliverToGame, by way of
 * raise and raiseHeld. The on-screen queries, clicks and closeShownAd are for whoever draws the
 * ads and takes the player's input.
 */
#include "platform/services/local_ads_sdk.hpp"

// Sections: the ads the SDK keeps (LocalAd), its shared core, the handles it hands out (banner,
// interstitial, rewarded video, native ad loader), the second network, and the SDK itself.

#include <algorithm>
#include <array>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"

namespace platform {

namespace {

// startLoad moves an ad to Loading from any phase but Destroyed, and resolve ends that in Loaded
// or Failed. Shown and Closed belong to full-screen ads, set by putUp and closeShownAd; a banner
// stays Loaded while it is on screen.
enum class Phase { Idle, Loading, Loaded, Failed, Shown, Closed, Destroyed };

// The number of AdKind enumerators. It sizes Core::shown, which slotOf indexes by enumerator value
// (Banner is 0, Native is 5), so a new kind needs a larger value here.
constexpr std::size_t kKinds = 6;

/// What the SDK keeps of every ad it handed out.
class LocalAd {
  public:
    explicit LocalAd(AdKind k, std::string adUnit) : kind(k), unit(std::move(adUnit)) {}
    virtual ~LocalAd() = default;

    AdKind kind;
    std::string unit;
    Phase phase = Phase::Idle;
    // A time on the clock that update() sets; resolve leaves the load alone until then.
    double readyAt = 0.0;
    std::string failure;  // a load that fails whatever the draw (a bad unit id)
    HouseAd creative;
    // Kept beside the creative because a native ad picks its icon colour from it; 0 when the
    // settings list no house ads.
    std::size_t creativeIndex = 0;
    // Set when the request names at least one test device, whichever it is: the ids themselves are
    // not compared.
    bool testAd = false;
    double since = 0.0;

    /// The load came back: filled with `creative`, or not with `message`.
    virtual void answer(bool filled, const std::string& message) = 0;
    /// The full-screen ad on screen was closed.
    virtual void closed(bool /*watchedToTheEnd*/) {}
    /// The player tapped the ad itself.
    virtual void clicked() {}
};

/// Queues the handler `member` of `ad` for the game; at delivery it runs with `args` unless the
/// ad is gone or destroyed by then.
template <class Ad, class Base, class Handler, class... Args>
void raise(const std::shared_ptr<Ad>& ad, Handler Base::*member, Args... args) {
    // Held weakly so that a queued event does not keep alive an ad the game has let go of.
    std::weak_ptr<Ad> weak = ad;
    deliverToGame(
        [weak, member, args...] {
            const std::shared_ptr<Ad> a = weak.lock();
            // Tested at delivery rather than when raised, so a destroy() made while the event
            // waits in the queue still silences it.
            if (!a || a->phase == Phase::Destroyed) return;
            // The handler is also looked up at delivery: one assigned after the event was raised
            // is called, and an empty one is skipped.
            if (const auto& handler = (*a).*member) handler(args...);
        },
        "ads SDK");
}

/// The same for an ad the SDK lets go of once it has answered (a native ad loader): the answer
/// keeps it alive until it is delivered.
template <class Ad, class Base, class Handler, class... Args>
void raiseHeld(const std::shared_ptr<Ad>& ad, Handler Base::*member, Args... args) {
    // The captured shared_ptr is what keeps the ad alive. Unlike raise, there is no check for
    // Destroyed, so a destroyed ad's event still arrives.
    deliverToGame(
        [ad, member, args...] {
            if (const auto& handler = (*ad).*member) handler(args...);
        },
        "ads SDK");
}

std::size_t slotOf(AdKind kind) {
    return static_cast<std::size_t>(kind);
}

}  // namespace

// --- the core every handle shares -------------------------------------------------------------

struct LocalAdsSdk::Core {
    explicit Core(LocalAdsSettings s)
        : settings(std::move(s)), rng(settings.seed ? settings.seed : 1) {}

    // Must stay declared before rng, whose initialiser reads settings.seed. A seed of 0 is
    // replaced by 1, because xorshift never leaves zero.
    LocalAdsSettings settings;
    std::uint32_t rng;
    // Changes only in update(), so a load requested during a frame counts its delay from that
    // frame's update.
    double now = 0.0;
    bool initialized = false;
    bool pauseOption = false;
    std::string appId;
    std::vector<std::weak_ptr<LocalAd>> ads;          // while the game holds them
    std::vector<std::shared_ptr<LocalAd>> answering;  // loaders, kept until they answer
    std::shared_ptr<LocalAd> fullScreen;              // held by the SDK while on screen
    std::vector<std::weak_ptr<UnifiedNativeAd>> natives;
    std::array<int, kKinds> shown{};

    // From state 1 the three steps give 8193, 8193 and 270369. The results depend on the order of
    // the calls, so an extra draw anywhere changes every later fill and creative.
    std::uint32_t draw() {
        // xorshift32: cheap and the same on every machine.
        rng ^= rng << 13;
        rng ^= rng >> 17;
        rng ^= rng << 5;
        return rng;
    }
    // The draw becomes one of 0.0000 to 0.9999, so a fillRate of 1 always fills and 0 never does.
    // A draw of 270369 gives 0.0369, which fills at a rate of 0.5.
    bool fills() { return static_cast<double>(draw() % 10000) / 10000.0 < settings.fillRate; }

    // Appends, which keeps the list in creation order; resolveDue and newest both rely on that.
    void enlist(const std::shared_ptr<LocalAd>& ad) { ads.push_back(ad); }

    void startLoad(LocalAd& ad, const AdRequest& request) {
        if (ad.phase == Phase::Destroyed) return;
        ad.phase = Phase::Loading;
        // With the clock at 10.0 and a delay of 1.5 the answer falls due at 11.5, in the first
        // update at or past that time. Loading again before then starts the wait afresh.
        ad.readyAt = now + settings.loadDelaySeconds;
        ad.testAd = !request.testDevices.empty();
        // An empty unit id is only noted here; the failure is reported by resolve after the usual
        // delay, as any other answer is.
        ad.failure = ad.unit.empty() ? "Invalid ad unit id: the ad unit id is empty" : "";
    }

    void resolve(LocalAd& ad) {
        if (ad.phase != Phase::Loading || now < ad.readyAt) return;
        // The failure is tested first, so a load with a bad unit id uses up no draw. A filled load
        // takes a second draw for its creative when there are house ads to choose from.
        if (ad.failure.empty() && fills()) {
            ad.creativeIndex = settings.houseAds.empty() ? 0 : draw() % settings.houseAds.size();
            ad.creative = settings.houseAds.empty()
                              ? HouseAd{"Stunt Trials", "Ride it again.", "Stunt Trials", "", ""}
                              : settings.houseAds[ad.creativeIndex];
            // The phase is set before answer() is called, because without an engine the handlers
            // run inside that call and may ask isLoaded() or call show() straight away.
            ad.phase = Phase::Loaded;
            ad.answer(true, {});
        } else {
            ad.phase = Phase::Failed;
            ad.answer(false, ad.failure.empty() ? kNoFill : ad.failure);
        }
    }

    void resolveDue() {
        // Creation order: the answers come in the order the requests went out.
        for (std::size_t i = 0; i < ads.size(); ++i)
            if (std::shared_ptr<LocalAd> ad = ads[i].lock()) resolve(*ad);
        // The list goes by index because, without an engine, a handler can create an ad during the
        // loop and make the vector reallocate. Answered loaders are released only after the loop,
        // and the expired entries last, so a loader that nobody else holds goes in the same pass.
        std::erase_if(answering, [](const auto& a) { return a->phase != Phase::Loading; });
        std::erase_if(ads, [](const auto& w) { return w.expired(); });
    }

    // Callers check that fullScreen is empty first, since an ad already there would be replaced
    // without its close being reported. Leaving Loaded is also what stops a second show().
    void putUp(const std::shared_ptr<LocalAd>& ad) {
        ad->phase = Phase::Shown;
        ad->since = now;
        fullScreen = ad;
        ++shown[slotOf(ad->kind)];
    }

    /// The newest live ad of `kind` that `keep` accepts.
    std::shared_ptr<LocalAd> newest(AdKind kind, bool (*keep)(const LocalAd&)) const {
        // Walks back from the latest created. Ads that keep turns down are passed over, so when
        // the newest banner is hidden, an older visible one is found.
        for (auto it = ads.rbegin(); it != ads.rend(); ++it)
            if (auto ad = it->lock(); ad && ad->kind == kind && keep(*ad)) return ad;
        return nullptr;
    }

    void openLink(const HouseAd& creative) const {
        if (!creative.link.empty() && Engine::exists()) engine().app().openURL(creative.link);
    }
};

namespace {

using Core = LocalAdsSdk::Core;

// --- banners ----------------------------------------------------------------------------------

class LocalBanner final : public BannerView,
                          public LocalAd,
                          public std::enable_shared_from_this<LocalBanner> {
  public:
    // The size alone decides the kind: 300 x 250 makes a Rectangle, any other size a Banner. The
    // queries for the two look them up separately by that kind.
    LocalBanner(std::weak_ptr<Core> core, std::string adUnit, AdSize s, ScreenAnchor a)
        : LocalAd(s == AdSize::mediumRectangle() ? AdKind::Rectangle : AdKind::Banner,
                  std::move(adUnit)),
          size(s),
          anchor(a),
          core_(std::move(core)) {}

    void loadAd(const AdRequest& request) override {
        if (auto c = core_.lock()) c->startLoad(*this, request);
    }
    // A new banner is visible: it shows itself as soon as it has loaded.
    void show() override { hidden = false; }
    void hide() override { hidden = true; }
    // Being no longer Loaded takes it off the screen, since visibleBanner asks for that phase, and
    // a load still under way is never answered.
    void destroy() override { phase = Phase::Destroyed; }

    void answer(bool filled, const std::string& message) override {
        if (filled)
            raise(shared_from_this(), &BannerView::onAdLoaded);
        else
            raise(shared_from_this(), &BannerView::onAdFailedToLoad, message);
    }
    /// A tap: what it opens is outside the game, and the banner is done with it at once.
    void tapped() {
        // Each of the three events is checked on its own at delivery, so if the game destroys the
        // banner in onAdOpening, those still waiting are dropped.
        raise(shared_from_this(), &BannerView::onAdOpening);
        raise(shared_from_this(), &BannerView::onAdLeavingApplication);
        // Opens at once, while with an engine the events around it wait for the next frame.
        // Without an engine no link is opened.
        if (auto c = core_.lock()) c->openLink(creative);
        raise(shared_from_this(), &BannerView::onAdClosed);
    }

    AdSize size;
    ScreenAnchor anchor;
    bool hidden = false;

  private:
    std::weak_ptr<Core> core_;
};

// --- full-screen ads --------------------------------------------------------------------------

class LocalInterstitial final : public InterstitialAd,
                                public LocalAd,
                                public std::enable_shared_from_this<LocalInterstitial> {
  public:
    LocalInterstitial(std::weak_ptr<Core> core, std::string adUnit)
        : LocalAd(AdKind::Interstitial, std::move(adUnit)), core_(std::move(core)) {}

    void loadAd(const AdRequest& request) override {
        if (auto c = core_.lock()) c->startLoad(*this, request);
    }
    bool isLoaded() const override { return phase == Phase::Loaded; }
    void show() override {
        auto c = core_.lock();
        if (!c || phase != Phase::Loaded) return;
        // The phase is still Loaded after this refusal, so the same ad can be shown once the other
        // one has closed.
        if (c->fullScreen) {
            log::warn("Ads", "interstitial not shown: another full-screen ad is up");
            return;
        }
        c->putUp(shared_from_this());
        raise(shared_from_this(), &InterstitialAd::onAdOpening);
    }
    // Only marks the handle. An ad already on screen stays in the core's full-screen slot until
    // closeShownAd takes it out.
    void destroy() override { phase = Phase::Destroyed; }

    void answer(bool filled, const std::string& message) override {
        if (filled)
            raise(shared_from_this(), &InterstitialAd::onAdLoaded);
        else
            raise(shared_from_this(), &InterstitialAd::onAdFailedToLoad, message);
    }
    // The close of an ad on screen is always reported, also once the game has destroyed its
    // handle or let go of it while the ad stood (the main menu replaces the interstitial that a
    // level's MENU put up): the event holds the ad until it is delivered.
    void closed(bool) override { raiseHeld(shared_from_this(), &InterstitialAd::onAdClosed); }
    void clicked() override {
        raise(shared_from_this(), &InterstitialAd::onAdLeavingApplication);
        if (auto c = core_.lock()) c->openLink(creative);
    }

  private:
    std::weak_ptr<Core> core_;
};

class LocalRewarded final : public RewardedAd,
                            public LocalAd,
                            public std::enable_shared_from_this<LocalRewarded> {
  public:
    LocalRewarded(std::weak_ptr<Core> core, std::string adUnit)
        : LocalAd(AdKind::Rewarded, std::move(adUnit)), core_(std::move(core)) {}

    void loadAd(const AdRequest& request) override {
        if (auto c = core_.lock()) c->startLoad(*this, request);
    }
    bool isLoaded() const override { return phase == Phase::Loaded; }
    void show() override {
        auto c = core_.lock();
        if (!c) return;
        if (const char* why = whyNotShown(*c)) {
            raise(shared_from_this(), &RewardedAd::onAdFailedToShow, std::string(why));
            return;
        }
        c->putUp(shared_from_this());
        raise(shared_from_this(), &RewardedAd::onAdOpening);
    }

    void answer(bool filled, const std::string& message) override {
        if (filled)
            raise(shared_from_this(), &RewardedAd::onAdLoaded);
        else
            raise(shared_from_this(), &RewardedAd::onAdFailedToLoad, message);
    }
    // The reward is queued ahead of the close, and its value is copied into the event. An ad
    // closed early raises only onAdClosed.
    void closed(bool watchedToTheEnd) override {
        // As the interstitial's: a video watched to its end pays, and its close is reported,
        // whatever became of the game's handle meanwhile.
        if (auto c = core_.lock(); c && watchedToTheEnd)
            raiseHeld(shared_from_this(), &RewardedAd::onUserEarnedReward, c->settings.reward);
        raiseHeld(shared_from_this(), &RewardedAd::onAdClosed);
    }
    void clicked() override {
        if (auto c = core_.lock()) c->openLink(creative);
    }

  private:
    const char* whyNotShown(const Core& c) const {
        // Asked first because a shown or closed ad is not Loaded either, and would otherwise be
        // reported as not ready.
        if (phase == Phase::Shown || phase == Phase::Closed) return "The ad has already been shown";
        if (phase != Phase::Loaded) return "The ad is not ready to be shown";
        if (c.fullScreen) return "Another full-screen ad is showing";
        return nullptr;
    }
    std::weak_ptr<Core> core_;
};

// --- native ads -------------------------------------------------------------------------------

const glm::vec4 kIconColours[] = {
    {0.96f, 0.55f, 0.12f, 1.0f}, {0.20f, 0.62f, 0.95f, 1.0f}, {0.35f, 0.80f, 0.35f, 1.0f},
    {0.85f, 0.25f, 0.30f, 1.0f}, {0.65f, 0.40f, 0.90f, 1.0f},
};

/// A house ad's icon: a tile in its own colour with a white ramp across it.
SharedTexture houseIcon(std::size_t index) {
    constexpr int kSize = 64;
    // Colours repeat after the fifth creative: index 6 gets the same tile as index 1.
    Texture t = Texture::filled(kSize, kSize, kIconColours[index % std::size(kIconColours)]);
    // Row 0 is the top, so the ramp rises to the right: at x = 8 it fills rows 50 to 53, and at x
    // = 55 rows 27 to 53.
    for (int x = 8; x < kSize - 8; ++x)
        for (int y = kSize - 14 - (x - 8) / 2; y < kSize - 10; ++y) t.set(x, y, glm::vec4(1.0f));
    return std::make_shared<const Texture>(std::move(t));
}

/// The small blue mark every native ad carries in a corner.
SharedTexture adChoicesLogo() {
    // Built on the first call and shared by all native ads after that.
    static const SharedTexture logo = [] {
        constexpr int kSize = 20;
        Texture t = Texture::filled(kSize, kSize, {0.0f, 0.6f, 0.85f, 1.0f});
        // Draws a letter i two pixels wide: the dot in rows 4 and 5, a gap at row 6, the stem in
        // rows 7 to 15.
        for (int y = 4; y < 16; ++y)
            for (int x = 9; x < 11; ++x)
                if (y != 6) t.set(x, y, glm::vec4(1.0f));
        return std::make_shared<const Texture>(std::move(t));
    }();
    return logo;
}

class LocalAdLoader final : public AdLoader,
                            public LocalAd,
                            public std::enable_shared_from_this<LocalAdLoader> {
  public:
    LocalAdLoader(std::weak_ptr<Core> core, std::string adUnit)
        : LocalAd(AdKind::Native, std::move(adUnit)), core_(std::move(core)) {}

    void loadAd(const AdRequest& request) override {
        auto c = core_.lock();
        if (!c) return;
        c->startLoad(*this, request);
        // Keeps the loader alive while it waits. It is answered through the weak ads list, where
        // createAdLoader put it, and resolveDue drops this reference once it has left Loading.
        c->answering.push_back(shared_from_this());
    }

    void answer(bool filled, const std::string& message) override {
        if (!filled) {
            raiseHeld(shared_from_this(), &AdLoader::onAdFailedToLoad, message);
            return;
        }
        auto c = core_.lock();
        // Copied for the click callback, which may run long after the loader is gone. The callback
        // holds the core weakly, so a native ad the game keeps does not prolong the core's life.
        const HouseAd shown = creative;
        auto ad = std::make_shared<UnifiedNativeAd>(
            NativeAdParts{creative.headline, creative.advertiser, creative.store, creative.body,
                          houseIcon(creativeIndex), adChoicesLogo()},
            [weak = std::weak_ptr<Core>(c), shown] {
                log::info("Ads", "native ad clicked: {}", shown.headline);
                if (auto core = weak.lock()) core->openLink(shown);
            });
        // Listed weakly for update() to count impressions. The queued event owns the ad until it
        // is delivered; after that it lives only as long as someone keeps it.
        if (c) c->natives.push_back(ad);
        raiseHeld(shared_from_this(), &AdLoader::onUnifiedNativeAdLoaded, ad);
    }

  private:
    std::weak_ptr<Core> core_;
};

// --- the second network -----------------------------------------------------------------------

class LocalSecondNetworkAd final : public LocalAd {
  public:
    // The unit name is fixed and not empty, so startLoad never marks this load as bad and only the
    // draw decides it.
    LocalSecondNetworkAd(std::string location)
        : LocalAd(AdKind::SecondNetwork, "second network"), where(std::move(location)) {}
    void answer(bool filled, const std::string& message) override {
        if (filled)
            log::info("Ads", "second network: interstitial cached at {}", where);
        else
            log::info("Ads", "second network: nothing to cache at {} ({})", where, message);
    }
    void closed(bool) override { log::info("Ads", "second network: interstitial dismissed"); }
    std::string where;
};

}  // namespace

class LocalSecondNetwork final : public SecondAdNetwork {
  public:
    explicit LocalSecondNetwork(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    void cacheInterstitial(const std::string& location) override {
        auto c = core_.lock();
        if (!c) return;
        // One interstitial is kept at a time, whatever its location: caching at B after A leaves
        // nothing to show at A. A replaced ad that is on screen lives on, because the core holds
        // it until it closes.
        cached_ = std::make_shared<LocalSecondNetworkAd>(location);
        c->enlist(cached_);
        c->startLoad(*cached_, AdRequest{});
    }
    void showInterstitial(const std::string& location) override {
        auto c = core_.lock();
        if (!c) return;
        // An ad shown once is no longer Loaded, so each showing needs its own cacheInterstitial
        // and time to load.
        if (!cached_ || cached_->phase != Phase::Loaded || cached_->where != location) {
            log::info("Ads", "second network: no interstitial cached at {} to show", location);
            return;
        }
        if (c->fullScreen) {
            log::info("Ads", "second network: another full-screen ad is up");
            return;
        }
        c->putUp(cached_);
        log::info("Ads", "second network: interstitial shown at {}", location);
    }

  private:
    std::weak_ptr<Core> core_;
    std::shared_ptr<LocalSecondNetworkAd> cached_;
};

// --- the SDK ----------------------------------------------------------------------------------

LocalAdsSdk::LocalAdsSdk(LocalAdsSettings s)
    : core_(std::make_shared<Core>(std::move(s))),
      secondNetwork_(std::make_unique<LocalSecondNetwork>(core_)),
      settings(core_->settings) {}

// Defaulted here, where Core and LocalSecondNetwork are complete types. Once the core is gone, the
// handles' weak pointers to it expire, and loading or showing a full-screen ad through them does
// nothing.
LocalAdsSdk::~LocalAdsSdk() = default;

void LocalAdsSdk::setiOSAppPauseOnBackground(bool pause) {
    core_->pauseOption = pause;
}

void LocalAdsSdk::initialize(const std::string& appId, std::function<void()> done) {
    // Recorded for the queries only: startLoad does not look at it, so loads are answered before
    // initialize() as well.
    core_->initialized = true;
    core_->appId = appId;
    log::info("Ads", "ads SDK started for application {}", appId.empty() ? "(none)" : appId);
    if (done) deliverToGame(std::move(done), "ads SDK");
}

std::shared_ptr<BannerView> LocalAdsSdk::createBannerView(const std::string& adUnitId, AdSize size,
                                                          ScreenAnchor anchor) {
    // The returned pointer is the only owner, as the core lists the banner weakly; when the game
    // drops it, the banner leaves the screen. Nothing loads until loadAd is called.
    auto banner = std::make_shared<LocalBanner>(core_, adUnitId, size, anchor);
    core_->enlist(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> LocalAdsSdk::createInterstitialAd(const std::string& adUnitId) {
    auto ad = std::make_shared<LocalInterstitial>(core_, adUnitId);
    core_->enlist(ad);
    return ad;
}

std::shared_ptr<RewardedAd> LocalAdsSdk::createRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<LocalRewarded>(core_, adUnitId);
    core_->enlist(ad);
    return ad;
}

std::shared_ptr<AdLoader> LocalAdsSdk::createAdLoader(const std::string& adUnitId) {
    auto loader = std::make_shared<LocalAdLoader>(core_, adUnitId);
    core_->enlist(loader);
    return loader;
}

SecondAdNetwork& LocalAdsSdk::secondNetwork() {
    return *secondNetwork_;
}

bool LocalAdsSdk::fullScreenAdUp() const {
    return core_->fullScreen != nullptr;
}

void LocalAdsSdk::update(double unscaledTime) {
    // Set before anything else, so that due loads are judged by the new time and loads started by
    // handlers count from it.
    core_->now = unscaledTime;
    // With closeUnseen an ad lasts only until the next update. It closes as not watched to the
    // end, so a rewarded video closed this way pays nothing.
    if (settings.closeUnseen) closeShownAd(false);
    core_->resolveDue();
    // Must come before the loop, which uses the locked pointers without a null check.
    std::erase_if(core_->natives, [](const auto& w) { return w.expired(); });
    for (const auto& weak : core_->natives) {
        const auto ad = weak.lock();
        const int before = ad->impressions();
        ad->countImpressionIfShown();
        if (ad->impressions() > before)
            log::info("Ads", "native ad impression: {}", ad->getHeadlineText());
    }
}

void LocalAdsSdk::closeShownAd(bool watchedToTheEnd) {
    // The slot is emptied before closed() runs: without an engine the close handler is called
    // inside it and may put up another ad, which must find the slot free and stay in it.
    std::shared_ptr<LocalAd> ad = std::move(core_->fullScreen);
    core_->fullScreen.reset();
    if (!ad) return;
    ad->phase = Phase::Closed;
    ad->closed(watchedToTheEnd);
}

void LocalAdsSdk::clickShownAd() {
    // The ad stays up after a click; only closeShownAd takes it down. A second-network ad has no
    // reaction of its own, so a click on it does nothing.
    if (core_->fullScreen) core_->fullScreen->clicked();
}

namespace {
std::optional<AdOnScreen> bannerShown(const std::shared_ptr<LocalAd>& ad) {
    // A null ad, which is what newest returns when nothing matches, casts to null and comes out as
    // nullopt.
    const auto* b = dynamic_cast<const LocalBanner*>(ad.get());
    if (!b) return std::nullopt;
    return AdOnScreen{b->kind, b->creative, b->testAd, b->size, b->anchor, b->since};
}
bool visibleBanner(const LocalAd& a) {
    const auto* b = dynamic_cast<const LocalBanner*>(&a);
    return b && a.phase == Phase::Loaded && !b->hidden;
}
}  // namespace

void LocalAdsSdk::clickBanner(AdKind which) {
    // A kind other than Banner or Rectangle finds nothing, because visibleBanner accepts only
    // LocalBanner objects.
    auto ad = core_->newest(which, visibleBanner);
    if (auto* banner = dynamic_cast<LocalBanner*>(ad.get())) banner->tapped();
}

std::optional<AdOnScreen> LocalAdsSdk::bannerOnScreen() const {
    return bannerShown(core_->newest(AdKind::Banner, visibleBanner));
}

std::optional<AdOnScreen> LocalAdsSdk::rectangleOnScreen() const {
    return bannerShown(core_->newest(AdKind::Rectangle, visibleBanner));
}

std::optional<AdOnScreen> LocalAdsSdk::fullScreenOnScreen() const {
    const LocalAd* ad = core_->fullScreen.get();
    if (!ad) return std::nullopt;
    // A full-screen ad has no size or anchor of its own, so it reports 0 x 0 at the centre.
    return AdOnScreen{ad->kind, ad->creative, ad->testAd, {}, ScreenAnchor::Center, ad->since};
}

std::vector<std::shared_ptr<UnifiedNativeAd>> LocalAdsSdk::nativeAds() const {
    std::vector<std::shared_ptr<UnifiedNativeAd>> live;
    for (const auto& weak : core_->natives)
        if (auto ad = weak.lock()) live.push_back(std::move(ad));
    return live;
}

ScreenAnchor LocalAdsSdk::rectangleAnchor() const {
    auto shown = rectangleOnScreen();
    // Bottom is the answer when no rectangle is visible, which includes one that is hidden or
    // still loading.
    return shown ? shown->anchor : ScreenAnchor::Bottom;
}

std::optional<AdKind> LocalAdsSdk::fullScreenAd() const {
    if (!core_->fullScreen) return std::nullopt;
    return core_->fullScreen->kind;
}

bool LocalAdsSdk::interstitialLoaded() const {
    // Accepts any phase, so the newest interstitial the game still holds decides: if it is still
    // loading the result is false, even when an older one is loaded.
    auto ad = core_->newest(AdKind::Interstitial, [](const LocalAd&) { return true; });
    return ad && ad->phase == Phase::Loaded;
}

bool LocalAdsSdk::rewardedLoaded() const {
    auto ad = core_->newest(AdKind::Rewarded, [](const LocalAd&) { return true; });
    return ad && ad->phase == Phase::Loaded;
}

int LocalAdsSdk::shownCount(AdKind kind) const {
    // Counted in putUp, so only full-screen ads add to it; banners, rectangles and native ads stay
    // at 0.
    return core_->shown[slotOf(kind)];
}

bool LocalAdsSdk::initialized() const {
    return core_->initialized;
}

const std::string& LocalAdsSdk::applicationId() const {
    return core_->appId;
}

bool LocalAdsSdk::pausesAppOnBackground() const {
    return core_->pauseOption;
}

}  // namespace platform
