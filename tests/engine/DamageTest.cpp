// Where a frame draws: a renderer that keeps frames is given the places where the picture
// changed, merged into a few rectangles, and nothing else; a new scene, an expose or a resize
// draws everything.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/EngineHarness.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/DamageRegion.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"

using engine::DamageRegion;
using engine::Director;
using engine::Rect;
using engine::Vec2;

namespace {

// One area has to hold all of r; a rectangle split between two areas does not count, though
// together they would cover it. Shared edges are fine.
bool covers(const std::vector<Rect>& areas, const Rect& r) {
    for (const Rect& a : areas) {
        if (a.getMinX() <= r.getMinX() && a.getMinY() <= r.getMinY() &&
            a.getMaxX() >= r.getMaxX() && a.getMaxY() >= r.getMaxY())
            return true;
    }
    return false;
}

bool touches(const std::vector<Rect>& areas, const Rect& r) {
    for (const Rect& a : areas) {
        if (!a.intersection(r).isEmpty())
            return true;
    }
    return false;
}

const Rect kScreen(0, 0, 640, 1136);

TEST(DamageRegionTest, MergesIntoAFewRectanglesThatCoverAll) {
    struct Case {
        const char* what;
        std::vector<Rect> added;
        bool full;
        std::size_t rects;    // how many come out (when not full)
        bool atMost = false;  // or fewer
    };
    std::vector<Rect> scattered;
    // Nothing here is random, so the 120 squares are the same in each run: i = 7 lands at 79, 171.
    // All lie on screen, in a band at most 208 high.
    for (int i = 0; i < 120; ++i)
        scattered.emplace_back(static_cast<float>((i * 97) % 600),
                               static_cast<float>((i * 53) % 200), 8, 8);
    // The fullest case covers 640 x 800 of 640 x 1136, about 70 percent, and has to turn into a
    // full redraw; its count of 0 is then not looked at.
    const Case cases[] = {
        {"nothing", {}, false, 0},
        {"two overlapping", {Rect(10, 10, 50, 50), Rect(40, 40, 50, 50)}, false, 1},
        {"two far apart", {Rect(10, 10, 20, 20), Rect(500, 1000, 20, 20)}, false, 2},
        {"one inside another", {Rect(10, 10, 100, 100), Rect(20, 20, 10, 10)}, false, 1},
        {"wholly off screen", {Rect(-100, -100, 50, 50), Rect(700, 0, 10, 10)}, false, 0},
        {"most of the screen", {Rect(0, 0, 640, 800)}, true, 0},
        {"a shower of small ones in a band", scattered, false, DamageRegion::kMaxRects, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DamageRegion region;
        for (const Rect& r : c.added) region.add(r);
        const DamageRegion::Merged merged = region.take(kScreen);
        EXPECT_EQ(merged.full, c.full);
        if (c.full)
            continue;
        if (c.atMost) {
            EXPECT_LE(merged.rects.size(), c.rects);
        } else {
            EXPECT_EQ(merged.rects.size(), c.rects);
        }
        for (const Rect& r : c.added) {
            // Only the part on screen needs covering. The two rectangles of the off-screen case
            // end at x = -50 and start at x = 700, outside 0 to 640, so nothing is left of them.
            const Rect shown = r.intersection(kScreen);
            if (!shown.isEmpty()) {
                EXPECT_TRUE(covers(merged.rects, shown));
            }
        }
        EXPECT_TRUE(region.isEmpty()) << "taking empties the region";
    }
}

// Records the areas of each frame drawn; keeps frames as a software window does.
class AreaRenderer : public RecordingRenderer {
public:
    // Tells the director that the last frame is still there, so it may ask for a partial one.
    bool keepsFrames() const override { return true; }
    void beginDrawing() override { areas.clear(), whole = true; }
    void beginDamagedDrawing(const std::vector<Rect>& worldRects) override {
        areas = worldRects;
        whole = false;
    }
    std::vector<Rect> areas;
    // Starts as false, so the assertion in the first build shows that a full drawing really began.
    bool whole = false;
};

// Three sprites 8 x 8 apart from each other, one of them under a node of its own.
class DamageTest : public EngineTest {
protected:
    // The renderer has to be in place before build runs the scene and draws its first frame, and
    // the texture before the sprites that use it.
    void SetUp() override {
        EngineTest::SetUp();
        registerTestTexture("a.png", 8, 8);
        Director::getInstance()->setRenderer(&renderer);
        build();
    }
    // A fresh scene of the three, drawn once.
    void build() {
        scene = engine::Scene::create();
        a = sprite(scene, {100, 100});
        // Far from the other two, so an area that reaches it shows that too much is redrawn.
        b = sprite(scene, {500, 900});
        holder = engine::Node::create();
        holder->setPosition(300, 500);
        scene->addChild(holder);
        c = sprite(holder, {0, 0});
        runScene(scene);
        step();
        ASSERT_TRUE(renderer.whole) << "a new scene is drawn whole";
    }
    void TearDown() override {
        // The director outlives the fixture that holds the renderer, so it has to let go of it
        // here.
        Director::getInstance()->setRenderer(nullptr);
        engine::TextureCache::getInstance().removeAll();
        EngineTest::TearDown();
    }
    static engine::Sprite* sprite(engine::Node* parent, Vec2 at) {
        engine::Sprite* s = engine::Sprite::create("a.png");
        s->setPosition(at);
        parent->addChild(s);
        return s;
    }
    // Half of the 8 x 8 texture each way: a centre of 100, 100 gives 96 to 104. Holds for sprites
    // anchored at their centre and not scaled.
    static Rect around(Vec2 centre) { return Rect(centre.x - 4, centre.y - 4, 8, 8); }

public:
    // Public because the case functions below reach these through a DamageTest reference, which
    // protected access from the derived test class would not allow.
    AreaRenderer renderer;
    engine::Scene* scene = nullptr;
    engine::Sprite* a = nullptr;
    engine::Sprite* b = nullptr;
    engine::Node* holder = nullptr;
    engine::Sprite* c = nullptr;
};

TEST_F(DamageTest, AFrameDrawsWhereTheNodesThatChangedWereAndAreNow) {
    struct Case {
        const char* what;
        std::function<void(DamageTest&)> change;
        std::vector<Rect> damaged;
    };
    // A move has to redraw two spots, the old one to clear it and the new one to draw it: moving a
    // from x = 100 to 140 lists both boxes.
    const Case cases[] = {
        {"moved",
         [](DamageTest& t) { t.a->setPosition(140, 100); },
         {around({100, 100}), around({140, 100})}},
        {"hidden", [](DamageTest& t) { t.a->setVisible(false); }, {around({100, 100})}},
        {"removed", [](DamageTest& t) { t.a->removeFromParent(); }, {around({100, 100})}},
        {"added",
         [](DamageTest& t) {
             sprite(t.scene, {200, 700});
         },
         {around({200, 700})}},
        {"faded and turned",
         [](DamageTest& t) { t.a->setOpacity(90), t.a->setRotation(30); },
         {around({100, 100})}},
        {"its parent moved",
         [](DamageTest& t) { t.holder->setPosition(300, 560); },
         {around({300, 500}), around({300, 560})}},
        {"moved, its parent after it",
         [](DamageTest& t) {
             // Only the places at the two drawn frames count: c ends at 300 + 20, 560, and the
             // point 320, 500 in between was never on screen.
             t.c->setPosition(20, 0);
             t.holder->setPosition(300, 560);
         },
         {around({300, 500}), around({320, 560})}},
        {"moved while hidden, then shown",
         [](DamageTest& t) {
             // All of this happens before the next frame, so the old place is still in the picture
             // and must be redrawn even though a was hidden when it moved.
             t.a->setVisible(false);
             t.a->setPosition(100, 300);
             t.a->setVisible(true);
         },
         {around({100, 100}), around({100, 300})}},
    };
    // Here c is the case and hides the fixture's sprite of that name, which the case functions
    // reach as t.c.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        c.change(*this);
        step();
        EXPECT_FALSE(renderer.whole);
        for (const Rect& r : c.damaged) EXPECT_TRUE(covers(renderer.areas, r));
        EXPECT_FALSE(touches(renderer.areas, around({500, 900}))) << "b did not change";
        renderer.calls.clear();
        step();
        EXPECT_TRUE(renderer.calls.empty()) << "the next frame draws nothing";
    }
}

TEST_F(DamageTest, ASceneAnExposeAndAResizeDrawEverything) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a new scene", [] { Director::getInstance()->replaceScene(engine::Scene::create()); }},
        {"an expose", [] { Director::getInstance()->setNeedsDrawing(); }},
        {"a resize",
         [] {
             engine::View* view = engine::View::create();
             view->setFrameSize(500, 1136);
             Director::getInstance()->setView(view);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build();
        // Leaves a small change waiting, which on its own would give a partial frame with whole
        // false; the full redraw has to take its place.
        a->setPosition(a->getPosition() + Vec2(1, 0));
        c.change();
        step();
        EXPECT_TRUE(renderer.whole);
    }
}

}  // namespace
