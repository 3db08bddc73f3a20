/*
 * Checks a particle system's life in a running scene: how many particles it emits, how they move
 * and change, and when it stops or removes itself. Cases set up a system, add it to the scene and
 * advance it with step at 60 frames a second, so the expected counts follow from rate times time.
 * Cases that compare motion seed the random source first, because births draw from it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/EngineHarness.h"
#include "engine/RecordingRenderer.h"
#include "engine/core/Random.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

using engine::ParticleSystem;
using engine::Vec2;

namespace {

class ParticlesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = engine::Scene::create();
        runScene(scene);
    }
    // Emits 20 a second for 0.5 s, which is just the 10 allowed. Lives last 0.75 to 1.25 s, so no
    // particle dies while others are still being born. The caller has to add the system to the
    // scene.
    ParticleSystem* burst() {
        ParticleSystem* system = ParticleSystem::create();
        system->setTotalParticles(10);
        system->setEmissionRate(20);
        system->setLife(1.0f);
        system->setLifeVar(0.25f);
        system->setSpeed(100);
        system->setSpeedVar(20);
        system->setAngle(90);
        system->setAngleVar(30);
        system->setDuration(0.5f);
        return system;
    }
    std::vector<Vec2> positionsAfter(int frames) {
        // Seeding comes before the system is made, so both runs use the same draws. The positions
        // are copied out before the system is removed, since that may free it.
        engine::Random::seed(1234);
        ParticleSystem* system = burst();
        scene->addChild(system);
        step(frames);
        std::vector<Vec2> result;
        for (const auto& p : system->getParticles()) result.push_back(p.position);
        system->removeFromParent();
        return result;
    }
    engine::Scene* scene = nullptr;
};

TEST_F(ParticlesTest, EmitsAtItsRateUntilItsDurationEnds) {
    ParticleSystem* system = burst();
    scene->addChild(system);
    // Added between frames: the system counts from the next frame, as every callback does.
    step(15);
    EXPECT_EQ(system->getParticleCount(), 5u);
    EXPECT_TRUE(system->isActive());
    step(15);
    EXPECT_EQ(system->getParticleCount(), 10u);
    EXPECT_FALSE(system->isActive());
    step(80);  // the last were born at 0.5 s and live at most 1.25 s
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), scene) << "not removed unless asked";
}

TEST_F(ParticlesTest, SeededRunsRepeatAndParticlesFlyAlongTheAngle) {
    std::vector<Vec2> first = positionsAfter(20);
    std::vector<Vec2> second = positionsAfter(20);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    for (const Vec2& p : first) {
        EXPECT_GT(p.y, 0) << "angle 90 +- 30 always climbs";
        // At most 30 degrees off vertical, x is at most about 0.58 of y, so the 45 degree limit
        // leaves room.
        EXPECT_LE(std::abs(p.x), p.y) << "within 45 degrees of straight up";
    }
}

TEST_F(ParticlesTest, GravityAndColourChangeOverALife) {
    engine::Random::seed(5);
    ParticleSystem* system = ParticleSystem::create();
    system->setTotalParticles(1);
    // At 100 a second more than one particle is due in the first frame, and the limit of 1 holds
    // it to a single birth.
    system->setEmissionRate(100);
    system->setLife(1.0f);
    system->setSpeed(0);
    system->setGravity(Vec2(0, -60));
    system->setStartColor({255, 0, 0, 255});
    system->setEndColor({0, 0, 255, 0});
    system->setStartSize(10);
    system->setEndSize(30);
    scene->addChild(system);
    step(31);  // born in frame 1, half a life later
    ASSERT_EQ(system->getParticleCount(), 1u);
    const auto& p = system->getParticles()[0];
    // Half a second of gravity gives -60 * 0.5 = -30. Size and colour are halfway too: 10 to 30
    // gives 20, and 255 to 0 gives about 128.
    EXPECT_NEAR(p.velocity.y, -30, 0.5f);
    EXPECT_LT(p.position.y, 0);
    EXPECT_NEAR(p.size, 20, 0.5f);
    EXPECT_NEAR(p.color.r, 128, 3);
    EXPECT_NEAR(p.color.a, 128, 3);

    harness::RecordingRenderer renderer;
    system->visit(renderer, engine::AffineTransform::identity(), 255);
    ASSERT_EQ(renderer.quads.size(), 1u);
    EXPECT_EQ(renderer.quads[0].texture, nullptr) << "no image: a coloured square";
    EXPECT_NEAR(renderer.quads[0].bounds().size.width, 20, 0.5f);
}

TEST_F(ParticlesTest, StopResetAndAutoRemove) {
    ParticleSystem* system = burst();
    system->setDuration(ParticleSystem::kDurationInfinity);
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    step(10);
    EXPECT_TRUE(system->isActive());
    // Stopping ends the births but leaves the living particles, while a reset drops them and
    // starts again.
    system->stopSystem();
    EXPECT_FALSE(system->isActive());
    std::size_t alive = system->getParticleCount();
    EXPECT_GT(alive, 0u);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    step(10);
    system->stopSystem();
    // 90 frames are 1.5 s, longer than the longest life of 1.25 s. The system may be freed by
    // then, so the scene is asked instead.
    step(90);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "removed itself once the last particle died";
}

TEST_F(ParticlesTest, ASystemMadeStoppedWaitsForItsReset) {
    ParticleSystem* system = burst();
    system->setAutoRemoveOnFinish(true);
    system->setAutoStart(false);
    scene->addChild(system);
    // A full second passes, twice the burst's duration, and none of it may count against the
    // burst.
    step(60);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_EQ(system->getParent(), scene) << "waiting is not finishing";

    system->resetSystem();
    step(15);
    EXPECT_EQ(system->getParticleCount(), 5u) << "the burst plays as a fresh system does";
    // At 0.25 s into the burst, the last death is at most 0.25 + 1.25 = 1.5 s away, and 110 frames
    // cover about 1.83 s.
    step(110);
    EXPECT_EQ(scene->getChildrenCount(), 0u) << "after its burst it removes itself";
}

TEST_F(ParticlesTest, AutoStartCanBeTurnedBackOn) {
    ParticleSystem* system = burst();
    system->setAutoStart(false);
    scene->addChild(system);
    step(5);
    // Turning it back on starts the system at once, and the 5 frames it waited add no particles to
    // the count.
    system->setAutoStart(true);
    EXPECT_TRUE(system->isActive());
    step(15);
    EXPECT_EQ(system->getParticleCount(), 5u);
}

}  // namespace
