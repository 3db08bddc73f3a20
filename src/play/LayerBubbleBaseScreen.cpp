// The game screen: the layout, the start banner, the mascot, the cannon, the menu button and
// the tutorial hooks.
#include <algorithm>
#include <string>

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "data/LevelConfig.h"
#include "data/PlainMaths.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "play/BBubble.h"
#include "play/BubbleSceneNodes.h"
#include "play/LayerBubbleBase.h"
#include "play/PlayScreens.h"

namespace {

// Builds the game screen from its layout and runs the parts that react during play: banner,
// mascot, cannon, menu button and tutorial hints. initLayout must succeed before the rest is used,
// because it fills the node pointers that the other methods and the landing and scoring code rely
// on. If a required node is missing it returns false before anything is added to the layer. The
// mascot and cannon follow gameStatus, while the tutorial follows the level and the shots fired.
constexpr const char* kEffectSheet = "imgs/Bubble_effect.plist";
constexpr const char* kGoFrame = "bubble_effect_go.png";
constexpr const char* kClearIconFrame = "Bubble_Blue.png";
constexpr int kLevelsPerScene = 48;
constexpr int kScenes = 10;
// The mascot hums after this long without a shot, in seconds.
constexpr long kHumAfter = 40;

// The tutorial step for a level and the shots fired so far, 0 for none.
int tutorialStep(int level, int shotsFired) {
    struct Step {
        int level;
        int shots;
        int step;
    };
    // Each row holds a level, the shots fired and the step to show. Level 9 gives step 7 before
    // the first shot and step 8 after it; level 4 has no row and gives 0.
    constexpr Step kSteps[] = {{1, 0, 1}, {1, 1, 2}, {1, 2, 3}, {2, 0, 4},
                               {3, 0, 5}, {6, 0, 6}, {9, 0, 7}, {9, 1, 8}};
    for (const Step& s : kSteps) {
        if (s.level == level && s.shots == shotsFired)
            return s.step;
    }
    return 0;
}

}  // namespace

// Every required node is looked up first, so the lookups further down use those nodes without
// testing each one again.
bool LayerBubbleBase::initLayout() {
    sceneRoot = engine::LayoutReader::createNode(std::string(bubble_scene::kLayout));
    // The check goes on after a missing node, so that the log names all of them at once.
    bool complete = true;
    for (const auto& required : bubble_scene::kRequired) {
        if (engine::NodePath::findChild(sceneRoot, required.path) == nullptr) {
            engine::log("PLAY: %s has no node %.*s", std::string(bubble_scene::kLayout).c_str(),
                        static_cast<int>(required.path.size()), required.path.data());
            complete = false;
        }
    }
    if (!complete)
        return false;

    visibleSize = engine::Director::getInstance()->getVisibleSize();
    sceneRoot->setAnchorPoint({0.5f, 0.5f});
    sceneRoot->setPosition(visibleSize.width / 2, visibleSize.height / 2);
    addChild(sceneRoot);

    auto find = [this](std::string_view path) {
        return engine::NodePath::findChild(sceneRoot, path);
    };
    gamePanel = find(bubble_scene::kGame);
    const int level = levelConfig->getLevelID();
    // Levels 1 to 48 give picture 1 and 49 gives 2. Level 480 gives 479 / 48 + 1 = 10, and
    // anything higher is held at 10.
    const int picture = std::clamp((level - 1) / kLevelsPerScene + 1, 1, kScenes);
    if (auto* background = dynamic_cast<engine::Sprite*>(find(bubble_scene::kBackground)))
        background->setTexture(DataCenter::getInstance()->getLevelBg(picture));

    boardPanel = dynamic_cast<engine::ui::Widget*>(find(bubble_scene::kBoard));
    boardPanel->setEnabled(false);
    boardPanel->setTouchEnabled(false);
    // The board is 11 bubbles wide, so a width of 660 gives a radius of 30. isBubbleCollision and
    // the discard line in stopShoot measure with it.
    radius = boardPanel->getBoundingBox().size.width / 11 / 2;

    cannonBase = find(bubble_scene::kCannonBase);
    cannon = dynamic_cast<engine::Sprite*>(find(bubble_scene::kCannon));
    cannonSlot = find(bubble_scene::kCannonSlot);
    cannonSlot->setVisible(false);
    cannon->setLocalZOrder(11);

    nextBoard = find(bubble_scene::kNextBoard);
    find(bubble_scene::kNext)->setVisible(false);
    thirdBoard = find(bubble_scene::kNextBoard2);
    find(bubble_scene::kNext2)->setVisible(false);
    engine::Node* lock = find(bubble_scene::kNext2Lock);
    thirdUnlocked = false;
    lock->setVisible(true);
    lock->setLocalZOrder(12);

    shotsLeft = levelConfig->getMaxUseBubble();
    shotsLeftLabel = dynamic_cast<engine::ui::TextBMFont*>(find(bubble_scene::kShotsLeft));
    shotsLeftLabel->setString(
        plain_maths::numberFormat(static_cast<unsigned long>(std::max(0, shotsLeft))));
    shotsLeftLabel->setLocalZOrder(13);

    exchangeArea = find(bubble_scene::kExchangeArea);

    scoreLabel = dynamic_cast<engine::ui::TextBMFont*>(find(bubble_scene::kScore));
    boneIcon = find(bubble_scene::kBoneIcon);
    scoreBar = dynamic_cast<engine::ui::LoadingBar*>(find(bubble_scene::kScoreBar));
    scoreBar->setPercent(0);
    boneLabel = dynamic_cast<engine::ui::TextBMFont*>(find(bubble_scene::kBones));
    // A level won by clearing the board counts the bubbles left where others count bones.
    if (auto* icon = dynamic_cast<engine::ui::ImageView*>(boneIcon);
        icon && levelConfig->getWinWay() == WIN_WAY_CLEAR) {
        // The drawn height is taken before the new picture changes the content size, and the new
        // scale restores it. An icon 80 high at scale 0.5 draws 40, so a picture 100 high gets
        // 0.4. The lower limit of 1 avoids dividing by 0.
        const float height = icon->getContentSize().height * icon->getScaleY();
        icon->loadTexture(kClearIconFrame, engine::ui::TextureResType::PLIST);
        icon->setScale(height / std::max(1.0f, icon->getContentSize().height));
    }
    // Needs boneLabel, so it cannot run before the label has been found.
    refreshTargetCounter();

    find(bubble_scene::kShipRail)->setLocalZOrder(6);
    find(bubble_scene::kShipBoard)->setLocalZOrder(6);
    nextBoard->setLocalZOrder(10);
    thirdBoard->setLocalZOrder(10);
    cannonBase->setLocalZOrder(9);

    const std::string layout(bubble_scene::kLayout);
    // The mascot and the blast effects have a timeline each, so starting one does not restart the
    // other. Either may be null, and showDogi and showEffect test for that.
    mascotTimeline = engine::Timeline::create(layout, 0);
    if (mascotTimeline != nullptr)
        sceneRoot->runAction(mascotTimeline);

    mascotPanel = find(bubble_scene::kDogi);
    // The order must match the _DOGI_AM values, since showDogi compares a figure's index with the
    // value it is given.
    const std::array<std::string_view, 5> figures{bubble_scene::kDogiReady, bubble_scene::kDogiIdle,
                                                  bubble_scene::kDogiWin, bubble_scene::kDogiLost,
                                                  bubble_scene::kDogiShoot};
    for (std::size_t i = 0; i < figures.size(); ++i) mascotFigures[i] = find(figures[i]);
    mascotPanel->setLocalZOrder(6);

    lightningSprite = find(bubble_scene::kLightning);
    bombSprite = find(bubble_scene::kBomb);
    lightningSprite->setVisible(false);
    bombSprite->setVisible(false);

    effectTimeline = engine::Timeline::create(layout, 1);
    if (effectTimeline != nullptr)
        sceneRoot->runAction(effectTimeline);

    // playReadyGo and addScore create sprites by frame name, which works only once their frames
    // have been loaded.
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kEffectSheet);
    return true;
}

// The banner starts half a screen width beyond the left edge, at x = -320 on a screen 640 wide,
// then slides to the centre, where the sound plays.
void LayerBubbleBase::playReadyGo() {
    auto* banner = engine::Sprite::createWithSpriteFrameName(kGoFrame);
    addChild(banner, kDialogZ);
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    banner->setPosition(-w / 2, h / 2);
    banner->runAction(engine::Sequence::create(
        PlayScreens::get().slideIn({w / 2, h / 2}),
        engine::CallFunc::create([] { AudioManager::getInstance()->playEffectReadyGo(); }),
        engine::DelayTime::create(0.1f), PlayScreens::get().slideOut()));
}

// Shows the one figure whose index matches and hides the others, then restarts the timeline from
// frame 1.
void LayerBubbleBase::showDogi(_DOGI_AM figure) {
    for (std::size_t i = 0; i < mascotFigures.size(); ++i) {
        if (mascotFigures[i] != nullptr)
            mascotFigures[i]->setVisible(static_cast<int>(i) == figure);
    }
    if (mascotTimeline != nullptr)
        mascotTimeline->gotoFrameAndPlay(1, figure == DOGI_AM_WIN);
}

void LayerBubbleBase::dogIdle(float) {
    if (gameStatus != GAME_STATUS_READY)
        return;
    // 0 means no time has been noted yet; the first call only starts the clock, so the hum is
    // never measured from 0.
    if (lastShotTime == 0) {
        lastShotTime = plain_maths::getcurrTime();
        return;
    }
    // The wait must be more than 40 seconds, and even then only about half of the calls hum.
    if (plain_maths::getcurrTime() - lastShotTime > kHumAfter && engine::Random::next() % 2 == 0)
        AudioManager::getInstance()->playEffectNanana();
    showDogi(DOGI_AM_IDLE);
    runAction(
        engine::Sequence::create(engine::DelayTime::create(1.0f),
                                 engine::CallFunc::create([this] { showDogi(DOGI_AM_READY); })));
}

// While the game is ready, the waiting bubble is put back on the slot after each turn so that it
// follows the cannon. In any other status the shot bubble stays where it is.
void LayerBubbleBase::rotateCannon(float degrees) {
    cannon->setRotation(degrees);
    if (gameStatus == GAME_STATUS_READY && shotBubble != nullptr)
        shotBubble->setPosition(cannonSlotPosition());
}

// Acts on release only, and no menu opens once the level is won or lost, even while the finale is
// still running.
void LayerBubbleBase::menuButtonCallback(engine::Ref*, TouchEventType type) {
    if (type != TouchEventType::ENDED || isResultDecided())
        return;
    // The button's position is relative to its parent, so it is taken to world space and then into
    // this layer's, where the menu is added.
    engine::Node* menu = PlayScreens::get().createMenu(convertToNodeSpace(
        menuButton->getParent()->convertToWorldSpace(menuButton->getPosition())));
    if (menu == nullptr)
        return;
    addChild(menu, kDialogZ);
}

// The new hint is created before the old one is hidden, so a hint already up stays if there is no
// step for this shot or the new layer cannot be made.
void LayerBubbleBase::showTech() {
    const int step = tutorialStep(DataCenter::getInstance()->getPlayLevelID(), shotsFired);
    if (step == 0)
        return;
    engine::Node* layer = PlayScreens::get().createTutorial();
    if (layer == nullptr)
        return;
    // One hint at a time: a hint still up when the next one comes makes way for it.
    hideTech();
    tutorial = layer;
    addChild(tutorial, kTutorialZ);
    PlayScreens::get().showTutorial(tutorial, step);
}

// Does nothing when no hint is up, so it can be called at any time. The pointer is cleared so that
// a removed hint is not used again.
void LayerBubbleBase::hideTech() {
    if (tutorial == nullptr)
        return;
    tutorial->removeFromParent();
    tutorial = nullptr;
}

// A null sprite is ignored. dropBubble steps through a bubble's burst frames with this.
void LayerBubbleBase::setSpriteImage(engine::Sprite* sprite, const std::string& frameName) {
    if (sprite != nullptr)
        sprite->setSpriteFrame(frameName);
}
