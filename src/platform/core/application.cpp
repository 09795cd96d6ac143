/*
 * Maps graphics qualities to their names and back, and holds the links opened and the notices
 * showing. A link must pass a scheme check before it is recorded and handed to the opener. Notices
 * enter through notify, directly or from notSaved, and stay until ageNotices has counted their
 * time down.
 */
#include "platform/core/application.hpp"

#include <algorithm>

#include "platform/base/log.hpp"

namespace platform {

std::string_view qualityName(GraphicsQuality quality) {
    switch (quality) {
        case GraphicsQuality::Low:
            return "low";
        case GraphicsQuality::Medium:
            return "medium";
        case GraphicsQuality::High:
            break;
    }
    return "high";
}

std::optional<GraphicsQuality> qualityNamed(std::string_view name) {
    // Searching through qualityName keeps both directions in step. The match is exact, so "High"
    // gives nullopt.
    for (GraphicsQuality q : {GraphicsQuality::Low, GraphicsQuality::Medium, GraphicsQuality::High})
        if (qualityName(q) == name) return q;
    return std::nullopt;
}

Application::Application() = default;
Application::~Application() = default;

namespace {
bool startsWith(const std::string& s, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so the rest of a long
    // string is never scanned.
    return s.rfind(prefix, 0) == 0;
}
}  // namespace

void Application::openURL(const std::string& url) {
    if (!(startsWith(url, "https://") || startsWith(url, "http://") ||
          startsWith(url, "market://"))) {
        log::error("Core", "Refusing to open link '{}': only http, https and market links open",
                   url);
        return;
    }
    // Recorded before the opener is consulted, so a link counts as opened even when none is set.
    openedLinks_.push_back(url);
    log::info("Core", "Opening link {}", url);
    if (opener_) opener_->open(url);
}

void Application::notify(std::string text, double seconds) {
    // Logged first, because the next line moves `text` away.
    log::info("Core", "Notice for the player ({:.0f} s): {}", seconds, text);
    notices_.push_back({std::move(text), seconds});
}

bool Application::notSaved(const std::string& what, const std::string& reason,
                           const std::string& loss) {
    if (std::find(notSavedTold_.begin(), notSavedTold_.end(), what) != notSavedTold_.end())
        return false;
    notSavedTold_.push_back(what);
    notify(what + " cannot be saved: " + reason + ". Play goes on, but " + loss + ".",
           kNotSavedSeconds);
    return true;
}

void Application::ageNotices(double seconds) {
    for (Notice& n : notices_) n.secondsLeft -= seconds;
    // A notice of 8 s aged by 0.5 s goes on the 16th call, when it reaches exactly 0.
    std::erase_if(notices_, [](const Notice& n) { return n.secondsLeft <= 0.0; });
}

void Application::setLinkOpener(std::unique_ptr<LinkOpener> opener) {
    opener_ = std::move(opener);
}

}  // namespace platform
