/*
 * Follows a bubble from the number it is created with to its destruction. The sign of that number
 * says whether it is iced, and its absolute value is the type, which picks the image and the
 * children laid over it. The fixture registers a frame under each image name, and childKinds turns
 * a bubble's children back into words by the frame or text they show. The tests compare those
 * words after creating, changing and un-icing, then watch the ball turn and see when an unheld
 * bubble is freed.
 */
#include "play/BBubble.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/EngineHarness.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/Texture.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Scene.h"

namespace {

// Used for both the surface and the frame's rectangle, so that a frame covers its whole texture.
constexpr float kBubbleSize = 58.0f;

// Every frame a bubble may show, each a distinct 58 x 58 frame, so a test can tell which one
// a sprite displays.
class BBubbleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // These images are shown by children and are added by name, next to those taken from the
        // table.
        std::vector<std::string> names = {BUBBLE_BONE_SHELL_IMG, BUBBLE_ICE_IMG,
                                          BBubble::POWERBALL_IMG};
        for (const Bubble_IMG& row : BUBBLE_IMG_TABLE) {
            // Rows with an empty image name have no frame to register.
            if (*row.image != '\0') {
                names.push_back(row.image);
            }
        }
        for (const std::string& name : names) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(kBubbleSize),
                                                                  static_cast<int>(kBubbleSize), 32,
                                                                  SDL_PIXELFORMAT_RGBA32);
            engine::Texture* texture = engine::Texture::createFromSurface(surface, name);
            engine::SpriteFrameCache::getInstance().addSpriteFrame(
                engine::SpriteFrame::create(texture, engine::Rect(0, 0, kBubbleSize, kBubbleSize)),
                name);
        }
    }
    void TearDown() override {
        // The cache is a singleton shared by the tests, so the frames must not stay behind for the
        // next one.
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        EngineTest::TearDown();
    }

    static engine::SpriteFrame* frame(const std::string& name) {
        return engine::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }

    // What each child is: "ball", "shell", "ice", "mark" or "?" for anything else.
    static std::vector<std::string> childKinds(BBubble* bubble) {
        // The words keep the order of getChildren(), so a comparison fails on a wrong order as
        // well as on a missing child.
        std::vector<std::string> kinds;
        for (engine::Node* child : bubble->getChildren()) {
            if (auto* label = dynamic_cast<engine::BitmapLabel*>(child)) {
                // Both text and font must match; a label with the right text in another font
                // counts as unknown.
                bool mark = label->getString() == "?" && label->getFntFile() == BBubble::MARK_FONT;
                kinds.push_back(mark ? "mark" : "?");
            } else if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) {
                kinds.push_back(sprite->isFrameDisplayed(frame(BBubble::POWERBALL_IMG))  ? "ball"
                                : sprite->isFrameDisplayed(frame(BUBBLE_BONE_SHELL_IMG)) ? "shell"
                                : sprite->isFrameDisplayed(frame(BUBBLE_ICE_IMG))        ? "ice"
                                                                                         : "?");
            } else {
                // An unknown child is reported, not skipped, so an unexpected one makes the
                // comparison fail.
                kinds.push_back("?");
            }
        }
        return kinds;
    }
};

// type is the signed number passed in; bubbleType and ice are what it should split into.
struct CreateCase {
    int type;
    bool showMark;
    int bubbleType;
    bool ice;
    const char* image;  // "" for no frame
    int winScore;
    std::vector<std::string> children;
};

// For example, -14 with the mark gives type 14, iced, with the bone's frame, no score and a shell,
// and the mark takes the place of the ice picture. Type 18 shows the same bone frame but scores 10
// and has no shell, so the image alone does not decide either.
const std::vector<CreateCase> kCreateCases = {
    {3, false, 3, false, "Bubble_Purple.png", 10, {}},
    {-3, false, 3, true, "Bubble_Purple.png", 10, {"ice"}},
    {-3, true, 3, true, "Bubble_Purple.png", 10, {"mark"}},
    // The mark is for iced bubbles only.
    {1, true, 1, false, "Bubble_Blue.png", 10, {}},
    {17, false, 17, false, "", 10, {"ball"}},
    {-17, false, 17, true, "", 10, {"ball", "ice"}},
    {14, false, 14, false, "Bubble_Bone.png", 0, {"shell"}},
    {-14, true, 14, true, "Bubble_Bone.png", 0, {"shell", "mark"}},
    {18, false, 18, false, "Bubble_Bone.png", 10, {}},
    {20, false, 20, false, "Steering.png", 10, {}},
    {11, false, 11, false, "Bubble_Bomb.png", 10, {}},
    // A number without an image row shows row 0's empty frame.
    {7, false, 7, false, "", 10, {}},
};

TEST_F(BBubbleTest, CreateBubbleSetsTypeIceFrameScoreAndChildren) {
    for (const CreateCase& c : kCreateCases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + (c.showMark ? " with mark" : ""));
        // The cast carries negative numbers too, which is how an iced bubble is asked for.
        BBubble* bubble = BBubble::createBubble(static_cast<_BUBBLE_TYPE>(c.type), c.showMark);
        ASSERT_NE(bubble, nullptr);
        EXPECT_EQ(bubble->getBubbleType(), c.bubbleType);
        EXPECT_EQ(bubble->getICE(), c.ice);
        EXPECT_EQ(bubble->getWinScore(), c.winScore);
        EXPECT_EQ(bubble->falling, 0);
        EXPECT_FALSE(bubble->discarded);
        // An empty name stands for no frame, so there is nothing to look up in the cache.
        if (*c.image == '\0') {
            EXPECT_EQ(bubble->getSpriteFrame(), nullptr);
        } else {
            EXPECT_TRUE(bubble->isFrameDisplayed(frame(c.image)));
        }
        EXPECT_EQ(childKinds(bubble), c.children);
        // Read from the bubble and not taken as 58 x 58, since some cases have no frame to give
        // them that size. With a frame, the children sit at (29, 29).
        engine::Size size = bubble->getContentSize();
        for (engine::Node* child : bubble->getChildren()) {
            EXPECT_EQ(child->getPosition(), engine::Vec2(size.width / 2, size.height / 2));
        }
    }
}

TEST_F(BBubbleTest, PowerBallTurnsOnceASecondCounterClockwiseForever) {
    auto* scene = engine::Scene::create();
    BBubble* bubble = BBubble::createBubble(BUBBLE_POWERBALL, false);
    // The ball turns through an action, so the bubble has to be in the running scene for time to
    // reach it.
    scene->addChild(bubble);
    runScene(scene);
    engine::Node* ball = bubble->getChildren().at(0);
    // runScene stepped one frame already.
    stepSeconds(0.5f - kFrame);
    // Negative angles are counter-clockwise: half a second is half a turn.
    EXPECT_NEAR(ball->getRotation(), -180.0f, 0.5f);
    stepSeconds(0.5f);
    EXPECT_NEAR(std::fmod(ball->getRotation(), 360.0f), 0.0f, 0.5f);
    stepSeconds(2.25f);
    // 3.25 seconds make -1170 degrees in all, which is three full turns and -90. fmod keeps the
    // sign, so the check holds whether or not the angle is wound back after a turn.
    EXPECT_NEAR(std::fmod(ball->getRotation(), 360.0f), -90.0f, 0.5f);
    // The action is still running after more than three turns, so it was not a fixed number of
    // them.
    EXPECT_EQ(ball->getNumberOfRunningActions(), 1u);
}

TEST_F(BBubbleTest, ChangeBubbleShowsTheNewFrameAndKeepsIceChildrenAndScore) {
    BBubble* iced = BBubble::createBubble(static_cast<_BUBBLE_TYPE>(-3), false);
    // The new type is positive, yet the bubble stays iced: changing the type does not touch the
    // ice.
    iced->changeBubble(BUBBLE_RAINBOW);
    EXPECT_EQ(iced->getBubbleType(), BUBBLE_RAINBOW);
    EXPECT_TRUE(iced->isFrameDisplayed(frame("Bubble_Rainbow.png")));
    EXPECT_TRUE(iced->getICE());
    EXPECT_EQ(childKinds(iced), std::vector<std::string>{"ice"});

    BBubble* bone = BBubble::createBubble(BUBBLE_BONE, false);
    bone->changeBubble(BUBBLE_RED);
    EXPECT_TRUE(bone->isFrameDisplayed(frame("Bubble_Red.png")));
    // The score and the shell date from creation, so a red bubble that began as a bone still
    // scores 0 and wears its shell.
    EXPECT_EQ(bone->getWinScore(), 0);
    EXPECT_EQ(childKinds(bone), std::vector<std::string>{"shell"});
}

TEST_F(BBubbleTest, ChangeBubbleToTheCurrentTypeDoesNotReloadTheFrame) {
    BBubble* bubble = BBubble::createBubble(BUBBLE_BLUE, false);
    // A frame that does not belong to the type serves as a marker: any reload would put the blue
    // one back.
    bubble->setSpriteFrame("Bubble_Green.png");
    bubble->changeBubble(BUBBLE_BLUE);
    EXPECT_TRUE(bubble->isFrameDisplayed(frame("Bubble_Green.png")));
    // setBubbleType alone does not redraw either.
    bubble->setBubbleType(BUBBLE_RED);
    EXPECT_TRUE(bubble->isFrameDisplayed(frame("Bubble_Green.png")));
    // A type without an image row clears the frame.
    bubble->changeBubble(BUBBLE_POWERBALL);
    // The type was red by now, so this change is a real one and does redraw.
    EXPECT_EQ(bubble->getSpriteFrame(), nullptr);
}

// A negative type starts iced; childrenAfter is what is left once unICE() has run.
struct UnIceCase {
    int type;
    bool showMark;
    std::vector<std::string> childrenAfter;
};

TEST_F(BBubbleTest, UnIceRemovesAllChildrenOfAnIcedBubbleOnly) {
    const UnIceCase cases[] = {
        {BUBBLE_BONE, false, {"shell"}},  // not iced: untouched
        {BUBBLE_POWERBALL, false, {"ball"}},
        // The shell goes with the ice.
        {-BUBBLE_BONE, false, {}},
        {-BUBBLE_POWERBALL, false, {}},
        {-BUBBLE_GREEN, true, {}},
        {-BUBBLE_GREEN, false, {}},
    };
    for (const UnIceCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        BBubble* bubble = BBubble::createBubble(static_cast<_BUBBLE_TYPE>(c.type), c.showMark);
        bubble->unICE();
        // Holds for the bubbles that were never iced too, so calling unICE() on them is harmless.
        EXPECT_FALSE(bubble->getICE());
        EXPECT_EQ(childKinds(bubble), c.childrenAfter);
        // Only ice and children go: an iced bone loses its shell but is still of type BUBBLE_BONE.
        EXPECT_EQ(bubble->getBubbleType(), std::abs(c.type)) << "the type stays";
    }
}

TEST_F(BBubbleTest, CellAccessorsReportRowAndColumn) {
    BBubble* bubble = BBubble::createBubble(BUBBLE_RED, false);
    // x is the row and y the column; two different values would reveal a swap.
    bubble->setPos(Pos{12, 7});
    EXPECT_EQ(bubble->getPosX(), 12);
    EXPECT_EQ(bubble->getPosY(), 7);
    EXPECT_EQ(bubble->getPos(), (Pos{12, 7}));
}

// Destroyed with its parent bubble; tells the test when that happens.
class DeathWatch : public engine::Node {
public:
    // A child held by the bubble alone.
    static void attach(engine::Node* parent, bool* dead) {
        auto* watch = new DeathWatch(dead);
        parent->addChild(watch);
        // The node starts with one reference from new and addChild takes a second. Releasing the
        // first leaves the parent as sole owner, so the watch dies with it.
        watch->release();
    }
    // Writes through the pointer, so the flag must outlive the node; the test declares each flag
    // before its bubble.
    ~DeathWatch() override { *dead_ = true; }

private:
    explicit DeathWatch(bool* dead) : dead_(dead) {}
    bool* dead_;
};

TEST_F(BBubbleTest, ABubbleNobodyHoldsDiesAtTheEndOfTheFrameAndAHeldOneLives) {
    auto* scene = engine::Scene::create();
    runScene(scene);

    bool loneDead = false;
    BBubble* lone = BBubble::createBubble(BUBBLE_BLUE, false);
    DeathWatch::attach(lone, &loneDead);
    bool heldDead = false;
    BBubble* held = BBubble::createBubble(BUBBLE_BLUE, false);
    DeathWatch::attach(held, &heldDead);
    // The scene's reference has to be in place before the next step(), or this bubble would go the
    // way of the lone one.
    scene->addChild(held);

    EXPECT_FALSE(loneDead);
    // The end of this frame drops the reference that kept the new bubble alive, and nobody else
    // holds one.
    step();
    EXPECT_TRUE(loneDead);
    EXPECT_FALSE(heldDead);
    // Here the scene held the last reference, so the bubble is destroyed inside this call, without
    // another frame. The pointer must not be used after it.
    held->removeFromParent();
    EXPECT_TRUE(heldDead);
}

}  // namespace
