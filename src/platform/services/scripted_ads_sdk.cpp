/*
 * Plays the ads SDK from a test's hand. The calls the game makes on the SDK and its ads end as
 * lines in one shared Record, which also holds weak links to the newest ads, the loads told to
 * fail and the native loaders waiting. A test's event looks its ad up in the Record at once, and
 * throws if there is none, but the game's callback runs later, through deliverToGame. So an ad has
 * to be created before its event is raised, and a native loader has to load before it is answered.
 */
#include "platform/services/scripted_ads_sdk.hpp"

#include <fmt/format.h>

#include <stdexcept>

namespace platform {

namespace {

// The enum's numeric value is the index, so the names must stay in the enumerators' order and a
// new anchor needs a name here.
const char* anchorName(ScreenAnchor a) {
    constexpr const char* kNames[] = {"Top",        "Bottom",      "TopLeft", "TopRight",
                                      "BottomLeft", "BottomRight", "Center"};
    return kNames[static_cast<int>(a)];
}

// Each device brings its own leading space, so the result can be appended straight to "load
// banner"; without test devices it is empty and the line ends there.
std::string requestText(const AdRequest& r) {
    std::string s;
    for (const std::string& d : r.testDevices) s += " test device " + d;
    return s;
}

/// What every scripted ad keeps.
struct ScriptedAd {
    std::string name;  // "banner", "rectangle", "interstitial", "rewarded", "native"
    bool loaded = false;
    bool destroyed = false;
};

}  // namespace

// The SDK owns the record and the ads hold it weakly: an ad the game keeps longer than the SDK
// finds it gone and its calls do nothing. It also keeps the waiting loaders from forming an
// ownership cycle with the record.
struct ScriptedAdsSdk::Record {
    std::vector<std::string> calls;
    std::map<AdKind, std::string> failures;  // kind -> message for every later load
    // The newest ad of each kind, kept weakly: the game decides how long they live.
    std::weak_ptr<BannerView> banner, rectangle;
    std::weak_ptr<InterstitialAd> interstitial;
    std::weak_ptr<RewardedAd> rewarded;
    // Native ad loaders waiting for an answer, kept alive until then as a real SDK keeps them.
    std::deque<std::shared_ptr<AdLoader>> waiting;

    void note(std::string line) { calls.push_back(std::move(line)); }
};

namespace {

using Record = ScriptedAdsSdk::Record;

/// Queues `fn` on `ad` for the game unless the ad is gone or destroyed by then.
template <class Ad, class F>
void fire(const std::shared_ptr<Ad>& ad, F fn) {
    // The queued call must not keep the ad alive, or an ad the game has dropped would still get
    // its event.
    std::weak_ptr<Ad> weak = ad;
    deliverToGame(
        [weak, fn] {
            // Checked at delivery, not when queued: a destroy() in between silences the event. The
            // locked pointer keeps the ad alive while its callback runs.
            if (auto a = weak.lock(); a && !a->destroyed) fn(*a);
        },
        "scripted ads SDK");
}

// Without a failure set for the kind the load stays unanswered until the test raises loaded() or
// failedToLoad(). The message is copied now, so a later failLoadsOf() doesn't change a failure
// already queued.
template <class Ad>
void loadOrFail(const std::shared_ptr<Ad>& ad, Record& record, AdKind kind,
                const AdRequest& request) {
    record.note("load " + ad->name + requestText(request));
    auto failure = record.failures.find(kind);
    if (failure == record.failures.end()) return;
    fire(ad, [message = failure->second](Ad& a) {
        if (a.onAdFailedToLoad) a.onAdFailedToLoad(message);
    });
}

// Serves both banner kinds: the name goes into the noted lines, the kind picks which failure
// applies to a load.
class ScriptedBanner final : public BannerView,
                             public ScriptedAd,
                             public std::enable_shared_from_this<ScriptedBanner> {
  public:
    ScriptedBanner(std::weak_ptr<Record> r, AdKind k) : record(std::move(r)), kind(k) {
        name = k == AdKind::Rectangle ? "rectangle" : "banner";
    }
    void loadAd(const AdRequest& request) override {
        // shared_from_this() needs an owning shared_ptr, so these ads are to be created with
        // make_shared, as the create functions do.
        if (auto r = record.lock()) loadOrFail(shared_from_this(), *r, kind, request);
    }
    void show() override { note("show " + name); }
    void hide() override { note("hide " + name); }
    void destroy() override {
        note("destroy " + name);
        // From here on fire() drops this ad's events, those already queued included.
        destroyed = true;
    }
    void note(std::string line) {
        if (auto r = record.lock()) r->note(std::move(line));
    }
    std::weak_ptr<Record> record;
    AdKind kind;
};

class ScriptedInterstitial final : public InterstitialAd,
                                   public ScriptedAd,
                                   public std::enable_shared_from_this<ScriptedInterstitial> {
  public:
    explicit ScriptedInterstitial(std::weak_ptr<Record> r) : record(std::move(r)) {
        name = "interstitial";
    }
    void loadAd(const AdRequest& request) override {
        if (auto r = record.lock())
            loadOrFail(shared_from_this(), *r, AdKind::Interstitial, request);
    }
    // Turns true only when a loaded() event is delivered, and false again on opening, a failed
    // load or destroy().
    bool isLoaded() const override { return loaded && !destroyed; }
    void show() override { note("show interstitial"); }
    void destroy() override {
        note("destroy interstitial");
        destroyed = true;
    }
    void note(std::string line) {
        if (auto r = record.lock()) r->note(std::move(line));
    }
    std::weak_ptr<Record> record;
};

class ScriptedRewarded final : public RewardedAd,
                               public ScriptedAd,
                               public std::enable_shared_from_this<ScriptedRewarded> {
  public:
    explicit ScriptedRewarded(std::weak_ptr<Record> r) : record(std::move(r)) { name = "rewarded"; }
    void loadAd(const AdRequest& request) override {
        if (auto r = record.lock()) loadOrFail(shared_from_this(), *r, AdKind::Rewarded, request);
    }
    // Nothing here destroys a rewarded ad, so the flag alone decides.
    bool isLoaded() const override { return loaded; }
    void show() override {
        if (auto r = record.lock()) r->note("show rewarded");
    }
    std::weak_ptr<Record> record;
};

class ScriptedLoader final : public AdLoader,
                             public ScriptedAd,
                             public std::enable_shared_from_this<ScriptedLoader> {
  public:
    explicit ScriptedLoader(std::weak_ptr<Record> r) : record(std::move(r)) { name = "native"; }
    void loadAd(const AdRequest& request) override;
    std::weak_ptr<Record> record;
};

// Queues the loader once for each load, so one that loads twice needs two answers. The strong
// pointer lets the game drop its own meanwhile.
void ScriptedLoader::loadAd(const AdRequest& request) {
    auto r = record.lock();
    if (!r) return;
    r->note("load native" + requestText(request));
    r->waiting.push_back(shared_from_this());
}

class ScriptedSecondNetwork final : public SecondAdNetwork {
  public:
    explicit ScriptedSecondNetwork(std::weak_ptr<Record> r) : record_(std::move(r)) {}
    void cacheInterstitial(const std::string& location) override {
        if (auto r = record_.lock()) r->note("second network cache " + location);
    }
    void showInterstitial(const std::string& location) override {
        if (auto r = record_.lock()) r->note("second network show " + location);
    }

  private:
    std::weak_ptr<Record> record_;
};

}  // namespace

namespace {
/// The scripted ad behind `weak`; a kind nothing live was made of is a test's mistake.
template <class Ad, class Interface>
std::shared_ptr<Ad> require(const std::weak_ptr<Interface>& weak, AdKind kind) {
    // Gives null both when no ad was created and when the game has let the last one go; either way
    // the throw reaches the test at its own call, not at delivery.
    auto ad = std::dynamic_pointer_cast<Ad>(weak.lock());
    if (!ad) throw std::logic_error(std::string("no live scripted ") + adKindName(kind));
    return ad;
}
}  // namespace

// The second network takes record_, so record_ must stay declared before it.
ScriptedAdsSdk::ScriptedAdsSdk()
    : record_(std::make_shared<Record>()),
      secondNetwork_(std::make_unique<ScriptedSecondNetwork>(record_)) {}

ScriptedAdsSdk::~ScriptedAdsSdk() = default;

void ScriptedAdsSdk::setiOSAppPauseOnBackground(bool pause) {
    record_->note(std::string("pause app on background ") + (pause ? "on" : "off"));
}

void ScriptedAdsSdk::initialize(const std::string& appId, std::function<void()> done) {
    record_->note("initialize " + appId);
    // Queued rather than called here, so the game never sees its callback run inside initialize().
    if (done) deliverToGame(std::move(done), "scripted ads SDK");
}

std::shared_ptr<BannerView> ScriptedAdsSdk::createBannerView(const std::string& adUnitId,
                                                             AdSize size, ScreenAnchor anchor) {
    // The size alone decides the kind, and with it the slot for the newest ad: a new rectangle
    // leaves the newest banner reachable, while a second banner takes the first one's place.
    const AdKind kind = size == AdSize::mediumRectangle() ? AdKind::Rectangle : AdKind::Banner;
    auto banner = std::make_shared<ScriptedBanner>(record_, kind);
    record_->note(fmt::format("create {} {} {}x{} {}", banner->name, adUnitId, size.width,
                              size.height, anchorName(anchor)));
    (kind == AdKind::Rectangle ? record_->rectangle : record_->banner) = banner;
    return banner;
}

std::shared_ptr<InterstitialAd> ScriptedAdsSdk::createInterstitialAd(const std::string& adUnitId) {
    auto ad = std::make_shared<ScriptedInterstitial>(record_);
    record_->note("create interstitial " + adUnitId);
    record_->interstitial = ad;
    return ad;
}

std::shared_ptr<RewardedAd> ScriptedAdsSdk::createRewardedAd(const std::string& adUnitId) {
    auto ad = std::make_shared<ScriptedRewarded>(record_);
    record_->note("create rewarded " + adUnitId);
    record_->rewarded = ad;
    return ad;
}

// The loader isn't remembered here; it can be answered only after its loadAd() has put it in the
// queue.
std::shared_ptr<AdLoader> ScriptedAdsSdk::createAdLoader(const std::string& adUnitId) {
    record_->note("create native loader " + adUnitId);
    return std::make_shared<ScriptedLoader>(record_);
}

SecondAdNetwork& ScriptedAdsSdk::secondNetwork() {
    return *secondNetwork_;
}

// The reference is to the live list: it grows with later calls and is emptied by clearCalls().
const std::vector<std::string>& ScriptedAdsSdk::calls() const {
    return record_->calls;
}

// rfind from position 0 matches only at the start of a line: after "load banner", "show banner"
// and "show rewarded", the prefix "show" counts 2 and "banner" counts 0.
int ScriptedAdsSdk::count(const std::string& prefix) const {
    int n = 0;
    for (const std::string& c : record_->calls)
        if (c.rfind(prefix, 0) == 0) ++n;
    return n;
}

void ScriptedAdsSdk::clearCalls() {
    // Only the lines go; failures set, newest ads and waiting loaders stay.
    record_->calls.clear();
}

void ScriptedAdsSdk::failLoadsOf(AdKind kind, const std::string& message) {
    // A second message for the same kind replaces the first.
    record_->failures[kind] = message;
}

namespace {

/// Runs `fn` on the newest ad of `kind` at the next delivery, whichever class it has.
template <class F>
void onNewest(const Record& newest, AdKind kind, F fn) {
    // The branches pass different ad classes, so `fn` has to be a generic lambda that compiles for
    // each of them.
    switch (kind) {
        case AdKind::Banner:
            fire(require<ScriptedBanner>(newest.banner, kind), fn);
            return;
        case AdKind::Rectangle:
            fire(require<ScriptedBanner>(newest.rectangle, kind), fn);
            return;
        case AdKind::Interstitial:
            fire(require<ScriptedInterstitial>(newest.interstitial, kind), fn);
            return;
        case AdKind::Rewarded:
            fire(require<ScriptedRewarded>(newest.rewarded, kind), fn);
            return;
        // Native ads end up here; they are answered through the waiting queue instead.
        default:
            throw std::logic_error(std::string("no scripted events for ") + adKindName(kind));
    }
}

}  // namespace

void ScriptedAdsSdk::loaded(AdKind kind) {
    onNewest(*record_, kind, [](auto& ad) {
        // Set within the delivery, so isLoaded() changes together with the callback and not when
        // the test raises the event.
        ad.loaded = true;
        if (ad.onAdLoaded) ad.onAdLoaded();
    });
}

void ScriptedAdsSdk::failedToLoad(AdKind kind, const std::string& message) {
    onNewest(*record_, kind, [message](auto& ad) {
        ad.loaded = false;
        if (ad.onAdFailedToLoad) ad.onAdFailedToLoad(message);
    });
}

void ScriptedAdsSdk::opening(AdKind kind) {
    onNewest(*record_, kind, [](auto& ad) {
        ad.loaded = false;  // a full-screen ad that opens has been used
        if (ad.onAdOpening) ad.onAdOpening();
    });
}

void ScriptedAdsSdk::closed(AdKind kind) {
    onNewest(*record_, kind, [](auto& ad) {
        if (ad.onAdClosed) ad.onAdClosed();
    });
}

void ScriptedAdsSdk::leftApplication(AdKind kind) {
    if (kind == AdKind::Rewarded)
        throw std::logic_error("a rewarded video has no left-application event");
    onNewest(*record_, kind, [](auto& ad) {
        // The lambda is compiled for rewarded ads too, although the throw above stops them at run
        // time; the requires test lets it compile for a class without this callback.
        if constexpr (requires { ad.onAdLeavingApplication; })
            if (ad.onAdLeavingApplication) ad.onAdLeavingApplication();
    });
}

void ScriptedAdsSdk::failedToShow(const std::string& message) {
    fire(require<ScriptedRewarded>(record_->rewarded, AdKind::Rewarded),
         [message](ScriptedRewarded& ad) {
             if (ad.onAdFailedToShow) ad.onAdFailedToShow(message);
         });
}

void ScriptedAdsSdk::earnedReward(const Reward& reward) {
    // The reward is captured by copy, since the caller's object may be gone by delivery.
    fire(require<ScriptedRewarded>(record_->rewarded, AdKind::Rewarded),
         [reward](ScriptedRewarded& ad) {
             if (ad.onUserEarnedReward) ad.onUserEarnedReward(reward);
         });
}

namespace {
// Oldest first: if A loaded before B, the first answer goes to A and the second to B, whether it
// is an ad or a failure. The cast holds because only ScriptedLoader::loadAd() fills the queue.
std::shared_ptr<ScriptedLoader> takeWaiting(Record& record) {
    if (record.waiting.empty()) throw std::logic_error("no native ad loader is waiting");
    auto loader = std::dynamic_pointer_cast<ScriptedLoader>(record.waiting.front());
    record.waiting.pop_front();
    return loader;
}
}  // namespace

void ScriptedAdsSdk::nativeAdLoaded(const NativeAdParts& parts) {
    // The loader lives until its answer is delivered, as the SDK keeps it until then.
    auto loader = takeWaiting(*record_);
    // Made without a click action, so a click on this ad is only counted.
    auto ad = std::make_shared<UnifiedNativeAd>(parts);
    deliverToGame(
        [loader, ad] {
            if (loader->onUnifiedNativeAdLoaded) loader->onUnifiedNativeAdLoaded(ad);
        },
        "scripted ads SDK");
}

void ScriptedAdsSdk::nativeAdFailed(const std::string& message) {
    auto loader = takeWaiting(*record_);
    deliverToGame(
        [loader, message] {
            if (loader->onAdFailedToLoad) loader->onAdFailedToLoad(message);
        },
        "scripted ads SDK");
}

std::size_t ScriptedAdsSdk::nativeLoadersWaiting() const {
    // Falls as soon as an answer is queued, before the game receives it.
    return record_->waiting.size();
}

}  // namespace platform
