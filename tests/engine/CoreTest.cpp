/*
 * Checks object lifetime and transform arithmetic. A created object is held by the autorelease
 * pool until the frame ends, so it outlives a step only if something else retained it; Tracked
 * makes that visible through a static count that the fixture resets.
 */
#include <gtest/gtest.h>

#include "engine/EngineHarness.h"
#include "engine/core/AffineTransform.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"

namespace {

// Counts live instances so a test can see exactly when one dies.
class Tracked : public engine::Node {
public:
    static int alive;
    static Tracked* create() { return engine::initAndAutorelease(new Tracked()); }

protected:
    Tracked() { ++alive; }
    ~Tracked() override { --alive; }
};
int Tracked::alive = 0;

class CoreTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Tracked::alive = 0;
    }
};

TEST_F(CoreTest, UnretainedObjectDiesAtTheEndOfTheFrame) {
    Tracked::create();
    EXPECT_EQ(Tracked::alive, 1);
    step();
    EXPECT_EQ(Tracked::alive, 0);
}

TEST_F(CoreTest, RetainedObjectsOutliveTheFrame) {
    engine::RefPtr<Tracked> owned(Tracked::create());
    auto* parent = engine::Node::create();
    // This parent is in no scene, so it needs its own retain to survive the steps, matched by the
    // release at the end.
    parent->retain();
    parent->addChild(Tracked::create());
    step(2);
    EXPECT_EQ(Tracked::alive, 2);
    owned.reset();
    EXPECT_EQ(Tracked::alive, 1);
    // The pool let go of the child frames ago, so the parent's reference is the last and the child
    // dies here without another step.
    parent->removeAllChildren();
    EXPECT_EQ(Tracked::alive, 0);
    parent->release();
}

TEST_F(CoreTest, FailedInitReleasesTheObject) {
    class Refusing : public engine::Node {
    public:
        bool init() override { return false; }
        static Refusing* make() { return engine::initAndAutorelease(new Refusing()); }
    };
    std::size_t before = engine::AutoreleasePool::getInstance().size();
    EXPECT_EQ(Refusing::make(), nullptr);
    // An unchanged pool size shows that the refused object was not left in the pool.
    EXPECT_EQ(engine::AutoreleasePool::getInstance().size(), before);
}

TEST(AffineTransformTest, ConcatAppliesTheInnerTransformFirst) {
    engine::AffineTransform scale{2, 0, 0, 3, 0, 0};
    engine::AffineTransform move{1, 0, 0, 1, 10, 20};
    // (1, 1) is scaled to (2, 3) and then moved to (12, 23); the other order would give (22, 63).
    engine::Vec2 p = move.concat(scale).apply({1, 1});
    EXPECT_FLOAT_EQ(p.x, 12);
    EXPECT_FLOAT_EQ(p.y, 23);
    engine::Vec2 back = move.concat(scale).inverse().apply(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 1, 1e-5);
}

}  // namespace
