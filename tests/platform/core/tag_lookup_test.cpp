// Finding an object by its tag: the scene keeps what a lookup found until something changes, so
// a script asking every frame walks the scene once; every kind of change is seen at once.

#include <gmock/gmock.h>

#include <functional>

#include "platform/core/game_object.hpp"
#include "support/test_engine.hpp"

namespace {

using platform::GameObject;

class TagLookup : public testing_support::EngineTest {};

// The cases run in order on one scene, each starting from what the one before left: hiding the
// first object makes the second answer, so untagging the second then leaves nothing to find. The
// lookup that ends each case also leaves an answer a stale lookup would repeat in the next.
TEST_F(TagLookup, EveryChangeThatMovesTheAnswerIsSeenAtOnce) {
    GameObject *first = nullptr, *second = nullptr;
    openScene("Tags", [&](platform::Scene& s) {
        s.createObject("Plain");
        first = &s.createObject("First");
        first->tag = "destroy";
        second = &s.createObject("Second");
    });
    auto found = [&] { return engine().findWithTag("destroy"); };
    ASSERT_EQ(found(), first);
    EXPECT_EQ(found(), first) << "asked again, the same";
    const struct {
        const char* what;
        std::function<void()> change;
        // A function rather than a pointer, because the copy in the last case exists only once its
        // change has run.
        std::function<GameObject*()> then;
    } cases[] = {
        {"another object given the tag (later in the scene)", [&] { second->tag = "destroy"; },
         [&] { return first; }},
        {"the first one hidden", [&] { first->setActive(false); }, [&] { return second; }},
        {"the second one's tag taken away", [&] { second->tag = "Untagged"; },
         [] { return nullptr; }},
        {"the first one shown again", [&] { first->setActive(true); }, [&] { return first; }},
        {"the first one destroyed", [&] { engine().destroyImmediate(*first); },
         [] { return nullptr; }},
        {"a copy of a tagged object made",
         [&] {
             // An earlier case left this object untagged, so it needs the tag back before it is
             // copied.
             second->tag = "destroy";
             // With the source hidden and the first object destroyed, only the copy can be the
             // answer.
             second->setActive(false);
             engine().instantiate(*second).setActive(true);
         },
         [&] { return engine().scenes().active().objects().back().get(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(found(), c.then());
    }
}

TEST_F(TagLookup, AKeptAliveObjectIsFoundInTheNextSceneAndLeavesTheOneItLeft) {
    GameObject* kept = nullptr;
    openScene("First", [&](platform::Scene& s) {
        kept = &s.createObject("Kept");
        kept->tag = "service";
        kept->keepAlive();
    });
    platform::Scene& first = engine().scenes().active();
    // While its first scene is still open, the kept object is found there; the persistent scene
    // answers for it only after the next scene opens.
    EXPECT_EQ(first.findWithTag("service"), kept);
    openScene("Second", [](platform::Scene&) {});
    EXPECT_EQ(engine().scenes().active().findWithTag("service"), nullptr);
    EXPECT_EQ(engine().scenes().persistent().findWithTag("service"), kept);
    // The engine's lookup reaches past the active scene, which has just answered null.
    EXPECT_EQ(engine().findWithTag("service"), kept);
}

}  // namespace
