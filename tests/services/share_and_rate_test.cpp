// Share and rate: a share waits for the end of the frame, then starts one chooser titled "Share
// Via" over a plain-text send of the subject and the body, as they are; each press a sheet of its
// own. The other platform's button does nothing; rating opens the store's rating link.

#include <gmock/gmock.h>

#include "progress/deployment_settings.hpp"
#include "services/share_and_rate.hpp"
#include "services_fixture.hpp"

namespace {

using game::ShareAndRate;
using platform::Intent;

class ShareAndRateTest : public services_testing::ServicesTest {
  protected:
    ShareAndRate& openShare() {
        open("Screen",
             [](platform::Scene& s) { s.createObject("Share").addComponent<ShareAndRate>(); });
        return *engine().find("Share")->getComponent<ShareAndRate>();
    }
};

TEST_F(ShareAndRateTest, ShareStartsAChooserOverAPlainTextSendAtTheEndOfTheFrame) {
    ShareAndRate& s = openShare();
    EXPECT_EQ(s.subject, game::deploymentSettings().gameTitle);
    EXPECT_EQ(s.body, game::deploymentSettings().storePage);
    s.OnAndroidTextSharingClick();
    EXPECT_TRUE(share->started.empty()) << "not before the frame has ended";
    frames(1);
    ASSERT_EQ(share->started.size(), 1u);
    const Intent& chooser = share->started[0];
    EXPECT_EQ(chooser.action(), Intent::ACTION_CHOOSER);
    EXPECT_EQ(chooser.extra(Intent::EXTRA_TITLE), "Share Via");
    ASSERT_NE(chooser.target(), nullptr);
    EXPECT_EQ(chooser.target()->action(), Intent::ACTION_SEND);
    EXPECT_EQ(chooser.target()->type(), "text/plain");
    EXPECT_EQ(chooser.target()->extra(Intent::EXTRA_SUBJECT), s.subject);
    EXPECT_EQ(chooser.target()->extra(Intent::EXTRA_TEXT), s.body);
}

TEST_F(ShareAndRateTest, TwoPressesTwoSheetsAndEmptyTextsGoAsTheyAre) {
    ShareAndRate& s = openShare();
    s.subject.clear();
    s.body.clear();
    s.OnAndroidTextSharingClick();
    s.OnAndroidTextSharingClick();
    frames(1);
    ASSERT_EQ(share->started.size(), 2u);
    EXPECT_EQ(share->started[1].target()->extra(Intent::EXTRA_SUBJECT), "");
    EXPECT_EQ(share->started[1].target()->extra(Intent::EXTRA_TEXT), "");
}

TEST_F(ShareAndRateTest, TheOtherPlatformsShareDoesNothingAndRateOpensTheRatingLink) {
    ShareAndRate& s = openShare();
    s.OniOSTextSharingClick();
    s.RateUs();
    frames(1);
    EXPECT_TRUE(share->started.empty());
    EXPECT_THAT(engine().app().openedLinks(),
                testing::ElementsAre(game::deploymentSettings().ratingLink));
}

}  // namespace
