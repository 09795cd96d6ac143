#pragma once
// The platform's share sheet, reached the way a phone's is: an intent (action, type and extras,
// as the platform's Intent class names them) wrapped in a chooser and started on the current
// activity. The platform then owns the sheet; the game learns nothing of what the player did.

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class Intent {
  public:
    static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
    static constexpr const char* ACTION_CHOOSER = "android.intent.action.CHOOSER";
    static constexpr const char* EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";
    static constexpr const char* EXTRA_TITLE = "android.intent.extra.TITLE";

    Intent& setAction(std::string action) {
        action_ = std::move(action);
        return *this;
    }
    Intent& setType(std::string type) {
        type_ = std::move(type);
        return *this;
    }
    Intent& putExtra(const std::string& key, std::string value) {
        extras_[key] = std::move(value);
        return *this;
    }
    /// A chooser that asks the player where `target` goes, under `title`.
    static Intent createChooser(const Intent& target, std::string title) {
        Intent chooser;
        chooser.setAction(ACTION_CHOOSER).putExtra(EXTRA_TITLE, std::move(title));
        chooser.target_ = std::make_shared<Intent>(target);
        return chooser;
    }

    const std::string& action() const { return action_; }
    const std::string& type() const { return type_; }
    /// The extra of that key, if put.
    std::optional<std::string> extra(const std::string& key) const {
        auto it = extras_.find(key);
        if (it == extras_.end()) return std::nullopt;
        return it->second;
    }
    /// A chooser's intent; null for any other.
    const Intent* target() const { return target_.get(); }

  private:
    std::string action_;
    std::string type_;
    std::map<std::string, std::string> extras_;
    std::shared_ptr<const Intent> target_;
};

/// The activity the game runs in, as far as the game starts other activities from it.
class Activity {
  public:
    virtual ~Activity() = default;
    virtual void startActivity(const Intent& intent) = 0;
};

}  // namespace platform
