// Links leave the game only by their scheme: http, https and market open, anything else is one
// logged error and never reaches the opener, whatever the rest of the link says.

#include <gmock/gmock.h>

#include "platform/base/log.hpp"
#include "platform/core/application.hpp"
#include "support/test_engine.hpp"

namespace {

using testing::ElementsAre;

class RecordingOpener : public platform::LinkOpener {
  public:
    explicit RecordingOpener(std::vector<std::string>& opened) : opened_(opened) {}
    void open(const std::string& url) override { opened_.push_back(url); }

  private:
    std::vector<std::string>& opened_;
};

class Links : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        engine().app().setLinkOpener(std::make_unique<RecordingOpener>(opened));
    }
    std::vector<std::string> opened;
};

TEST_F(Links, OnlyHttpHttpsAndMarketSchemesReachTheOpener) {
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"http://example.com/game", true},
        {"https://example.com/dev?id=1", true},
        {"market://details?id=com.example.game", true},
        {"file:///etc/passwd", false},
        {"file:", false},
        {"javascript:alert(1)", false},
        {"file:///x?https://a", false},  // an allowed scheme later in the link does not count
        {"httpx://a", false},
        {"https:/a", false},
        {" https://a", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.url + "'");
        opened.clear();
        log_.clear();
        engine().app().openURL(c.url);
        if (c.opens) {
            EXPECT_THAT(opened, ElementsAre(c.url));
            EXPECT_EQ(log_.errors(), 0);
        } else {
            EXPECT_TRUE(opened.empty());
            EXPECT_EQ(log_.errors(), 1);
            EXPECT_TRUE(log_.contains("Refusing to open link"));
        }
    }
    EXPECT_EQ(engine().app().openedLinks(),
              (std::vector<std::string>{"http://example.com/game", "https://example.com/dev?id=1",
                                        "market://details?id=com.example.game"}));
}

}  // namespace

// What cannot be saved is told to the player once, the same way whatever it is: the log file
// on a full disk (/dev/full takes no byte), replays, the progress store.
class NotSaved : public testing_support::EngineTest {
  protected:
    std::vector<std::string> told() {
        std::vector<std::string> texts;
        for (const platform::Notice& n : engine().app().notices()) texts.push_back(n.text);
        return texts;
    }
};

TEST_F(NotSaved, ALogFileOnAFullDiskIsToldOnceAtTheNextFrame) {
    ASSERT_TRUE(platform::log::openLogFile("/dev/full"));
    platform::log::info("Test", "a line the disk cannot take");
    platform::log::info("Test", "and another");
    platform::log::closeLogFile();
    frames(1);
    EXPECT_THAT(told(), ElementsAre("The log cannot be saved: the disk is full. Play goes on, "
                                    "but a bug report will lack this session's lines."));
    ASSERT_TRUE(platform::log::openLogFile("/dev/full"));
    platform::log::info("Test", "a third");
    platform::log::closeLogFile();
    frames(1);
    EXPECT_EQ(told().size(), 1u) << "once a session";
}

TEST_F(NotSaved, EachThingIsToldOnceForAsLongAsANoticeStays) {
    EXPECT_TRUE(engine().app().notSaved("Replays", "the disk is full", "runs are not kept"));
    EXPECT_FALSE(engine().app().notSaved("Replays", "the disk is full", "runs are not kept"));
    EXPECT_TRUE(engine().app().notSaved("The log", "the folder is read-only", "lines are lost"));
    EXPECT_THAT(told(), ElementsAre("Replays cannot be saved: the disk is full. Play goes on, but "
                                    "runs are not kept.",
                                    "The log cannot be saved: the folder is read-only. Play goes "
                                    "on, but lines are lost."));
    seconds(platform::Application::kNotSavedSeconds + 0.5);
    EXPECT_TRUE(told().empty());
}
