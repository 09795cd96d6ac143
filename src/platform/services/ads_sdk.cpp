/*
 * Finds the ads SDK through the engine and names the kinds of ad. Nothing is cached here, so each
 * adsSdk() call asks the engine again.
 */
#include "platform/services/ads_sdk.hpp"

#include "platform/core/engine.hpp"

namespace platform {

AdsSdk& adsSdk() {
    return dynamic_cast<AdsSdk&>(engine().ads());
}

const char* adKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return "banner";
        case AdKind::Rectangle:
            return "rectangle";
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded video";
        case AdKind::SecondNetwork:
            return "second network interstitial";
        case AdKind::Native:
            return "native ad";
    }
    // Reached only by a value outside the enum.
    return "ad";
}

}  // namespace platform
