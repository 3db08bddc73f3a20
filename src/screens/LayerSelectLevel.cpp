/*
 * Shows the level map as a strip of pages, turns between them and opens a level's panel or, in
 * edit mode, the mission editor. The widgets and focus rules are bound once in init, while onEnter
 * rebuilds the level items from the save record, places the strip and registers the touch listener
 * that onExit takes off. Swipes, arrows, keys and focus moves off a side end in foreBG or nextBG,
 * which change m_sceneID and m_pageID at once and leave the slide to turnPage. While a page
 * slides, m_changeBG turns away further page turns and touches on the strip.
 */
#include "screens/LayerSelectLevel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "audio/AudioManager.h"
#include "data/DataCenter.h"
#include "editor/DesignerMode.h"
#include "editor/LayerMakeMission.h"
#include "engine/action/CallFunc.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/Sequence.h"
#include "engine/core/Log.h"
#include "engine/core/Rect.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/schedule/Scheduler.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "screens/DialogLayout.h"
#include "screens/FocusScope.h"
#include "screens/LayerMapMenu.h"
#include "screens/MapPictureStrip.h"
#include "screens/MapPosition.h"
#include "screens/Refusal.h"
#include "screens/ScreenNavigation.h"
#include "screens/Tools.h"

namespace {

constexpr const char* kLifeRefreshKey = "checkLifeNum";
constexpr const char* kPuppyIdleKey = "puppyIdle";
constexpr int kRoutePoints = MapPosition::PAGE_COUNT;
constexpr float kRouteMargin = 150.0f;
constexpr float kPageMargin = 100.0f;

// Whole-number percent, as the bar has always shown it: full at five lives, empty below.
float lifePercent(int lives) {
    return static_cast<float>(lives / DataCenter::MAX_LIFE * 100);
}

}  // namespace

LayerSelectLevel* LayerSelectLevel::create() {
    return engine::initAndAutorelease(new LayerSelectLevel());
}

LayerSelectLevel::LayerSelectLevel() {
    const MapPosition start = MapPosition::ofLevel(highestLevel());
    m_sceneID = start.scene;
    m_pageID = start.page;
}

LayerSelectLevel::~LayerSelectLevel() = default;

// The saved level held within 1 and LEVEL_COUNT: a record of 0 counts as level 1, and one past the
// end as the last level. Page sums built on it therefore stay on the strip.
int LayerSelectLevel::highestLevel() {
    return std::clamp(DataCenter::getInstance()->getGameLevel(), 1, MapPosition::LEVEL_COUNT);
}

bool LayerSelectLevel::init() {
    if (!Layer::init()) {
        return false;
    }
    initLayout();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Position on the strip

int LayerSelectLevel::getPageID() const {
    return m_pageID;
}

// Of the clamped pair only the page is stored, and the scene stays as it was. The strip does not
// move here: onEnter reads the stored position and places it.
void LayerSelectLevel::setPageID(int page) {
    m_pageID = MapPosition::clamped(m_sceneID, page).page;
}

int LayerSelectLevel::getSceneID() const {
    return m_sceneID;
}

void LayerSelectLevel::setSceneID(int scene) {
    m_sceneID = MapPosition::clamped(scene, m_pageID).scene;
}

bool LayerSelectLevel::getShowInfoLevel() const {
    return m_showInfoLevel;
}

// Read in onEnter, so it has to be set before the layer is entered to have the play level's panel
// open by itself.
void LayerSelectLevel::setShowInfoLevel(bool show) {
    m_showInfoLevel = show;
}

int LayerSelectLevel::getChangeBG() const {
    return m_changeBG;
}

// Nonzero while a page slides. Whatever raises it has to see that it is lowered again, or swipes,
// arrows and taps on the strip stay blocked.
void LayerSelectLevel::setChangeBG(int changing) {
    m_changeBG = changing;
}

int LayerSelectLevel::pageIndex() const {
    return MapPosition{m_sceneID, m_pageID}.pageIndex();
}

void LayerSelectLevel::buyBostterSuccess(_BUY_ITEM_TYPE) {
    if (m_coinNumLabel) {
        m_coinNumLabel->setString(Tools::numberFormat(DataCenter::getInstance()->getCoinNum()));
    }
}

void LayerSelectLevel::buyBostterFailed(_BUY_ITEM_TYPE) {}

// ---------------------------------------------------------------------------------------------
// Building

void LayerSelectLevel::wire(engine::ui::Widget* widget,
                            void (LayerSelectLevel::*handler)(engine::Ref*,
                                                              engine::ui::Widget::TouchEventType)) {
    // A widget the layout lacks is skipped. The handler is called for each touch phase passed on
    // and has to pick out ENDED itself.
    if (widget) {
        widget->addTouchEventListener(
            [this, handler](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                (this->*handler)(sender, type);
            });
    }
}

void LayerSelectLevel::initLayout() {
    using engine::ui::Button;
    using engine::ui::TextBMFont;
    using engine::ui::Widget;
    const DialogLayout layout = DialogLayout::load(this, LAYOUT_FILE);
    m_root = layout.root;
    m_panelRoot = layout.panelRoot;
    m_panelPopup = layout.popup;
    m_visibleSize = engine::Director::getInstance()->getVisibleSize();
    DataCenter* data = DataCenter::getInstance();

    auto* topBar = DialogLayout::child<Widget>(m_panelPopup, "Panel_coin", LAYOUT_FILE);
    if (auto* life = DialogLayout::child<Widget>(topBar, "Panel_life", LAYOUT_FILE)) {
        life->setEnabled(true);
        life->setTouchEnabled(true);
        wire(life, &LayerSelectLevel::addLifeButtonCallback);
        const int lives = data->getLifeNum();
        m_lifeNumLabel = DialogLayout::child<TextBMFont>(life, "Label_life_num", LAYOUT_FILE);
        if (m_lifeNumLabel) {
            m_lifeNumLabel->setString(Tools::numberFormat(static_cast<unsigned long>(lives)));
        }
        m_lifeBar = DialogLayout::child<engine::ui::LoadingBar>(life, "Life_bar", LAYOUT_FILE);
        if (m_lifeBar) {
            m_lifeBar->setPercent(lifePercent(lives));
        }
        m_lifeTimerLabel = DialogLayout::child<TextBMFont>(life, "Label_lifetimer", LAYOUT_FILE);
        m_addLifeButton = DialogLayout::child<Button>(life, "Button_add_life", LAYOUT_FILE);
        wire(m_addLifeButton, &LayerSelectLevel::addLifeButtonCallback);
    }
    // The editor's buttons stay hidden in the game as shipped; a designer's run shows them.
    const bool designer = DesignerMode::isEnabled();
    if (auto* shop = DialogLayout::child<Button>(topBar, "Button_shop", LAYOUT_FILE)) {
        wire(shop, &LayerSelectLevel::shopButtonCallback);
        shop->setVisible(designer);
    }
    if (auto* share = DialogLayout::child<Button>(topBar, "Button_share", LAYOUT_FILE)) {
        wire(share, &LayerSelectLevel::shareButtonCallback);
        share->setVisible(designer);
    }
    // Looked up inside topBar: the bar and the coin counter within it bear the same name.
    auto* coins = DialogLayout::child<Widget>(topBar, "Panel_coin", LAYOUT_FILE);
    m_coinNumLabel = DialogLayout::child<TextBMFont>(coins, "Label_coin_num", LAYOUT_FILE);
    if (m_coinNumLabel) {
        m_coinNumLabel->setString(Tools::numberFormat(data->getCoinNum()));
    }

    m_menuButton = DialogLayout::child<Button>(m_panelPopup, "Button_menu", LAYOUT_FILE);
    wire(m_menuButton, &LayerSelectLevel::menuButtonCallback);
    m_previousButton = DialogLayout::child<Button>(m_panelPopup, "Button_previous", LAYOUT_FILE);
    wire(m_previousButton, &LayerSelectLevel::previousButtonCallback);
    m_nextButton = DialogLayout::child<Button>(m_panelPopup, "Button_next", LAYOUT_FILE);
    wire(m_nextButton, &LayerSelectLevel::nextButtonCallback);

    // The strip answers no touch itself: the map's own listener serves every touch on it.
    m_panelBg = DialogLayout::child<Widget>(m_panelPopup, "Panel_bg", LAYOUT_FILE);
    std::array<engine::Node*, MapPosition::SCENE_COUNT> scenes{};
    if (m_panelBg) {
        m_panelBg->setTouchEnabled(false);
        m_panelBg->setEnabled(false);
        m_stripHome = m_panelBg->getPosition();
        for (int scene = 1; scene <= MapPosition::SCENE_COUNT; ++scene) {
            scenes[scene - 1] = DialogLayout::child<engine::Node>(
                m_panelBg, engine::format("Panel_bg%d", scene).c_str(), LAYOUT_FILE);
        }
    }
    // Built even when the strip is missing, with null for its scenes, because onEnter and turnPage
    // call it without a check.
    m_pictures = std::make_unique<MapPictureStrip>(scenes, m_visibleSize.width);

    m_timeline = engine::Timeline::create(LAYOUT_FILE, 0);
    if (m_timeline) {
        m_root->runAction(m_timeline);
    }

    m_puppyIdle = DialogLayout::child<engine::Node>(m_panelPopup, "Puppy_idle", LAYOUT_FILE);
    m_puppyRun = DialogLayout::child<engine::Node>(m_panelPopup, "Puppy_run", LAYOUT_FILE);
    m_routePanel = DialogLayout::child<Widget>(m_panelPopup, "Panel_route", LAYOUT_FILE);
    loadRoutePoints();

    // Has to come before the next two lines, which use m_infoRoot without a check.
    initLevelInfoLayout();
    m_infoRoot->setVisible(false);
    initFocus(m_infoRoot->getChildByName("Panel_root"));
}

// Gives the map and the level panel their keyboard and gamepad behaviour. The callbacks work out
// their answer when asked, so they follow page turns and the items onEnter rebuilds without being
// set again.
void LayerSelectLevel::initFocus(engine::Node* infoPanelRoot) {
    m_focus = FocusScope::attach(m_root, m_panelPopup);
    if (m_focus != nullptr) {
        m_focus->items = [this] {
            std::vector<FocusScope::Item> items = FocusScope::buttonsUnder(m_panelPopup);
            for (const auto& [level, item] : m_levelItems[m_sceneID][m_pageID]) {
                // The init capture copies the number, so the callback does not depend on the
                // loop's binding.
                items.push_back({item, [this, level = level] { showLevel(level); }});
            }
            return items;
        };
        m_focus->preferred = [this]() -> engine::Node* {
            const LevelItems& page = m_levelItems[m_sceneID][m_pageID];
            const auto highest = page.find(highestLevel());
            if (highest != page.end())
                return highest->second;
            return page.empty() ? nullptr : page.begin()->second;
        };
        // Off the page's side: the next page that way, the focus on the same row at its other
        // side.
        m_focus->onEdge = [this](engine::ui::FocusMove move) {
            using engine::ui::FocusMove;
            if (move != FocusMove::Left && move != FocusMove::Right)
                return false;
            const int slot = focusedSlot();
            // Slots run from 1, four to a row. Slot 6 gives row (6 - 1) / 4 = 1, so a move left
            // lands on slot 1 * 4 + 4 = 8 of the page before, and a move right on slot 5 of the
            // page after. With the focus on no level, the second row is taken.
            const int row = slot > 0 ? (slot - 1) / 4 : 1;
            return move == FocusMove::Left ? turnPageFocusing(-1, row * 4 + 4)
                                           : turnPageFocusing(1, row * 4 + 1);
        };
        m_focus->onKey = [this](engine::KeyCode key) {
            using engine::KeyCode;
            const bool back = key == KeyCode::PageUp || key == KeyCode::PadLeftShoulder;
            if (!back && key != KeyCode::PageDown && key != KeyCode::PadRightShoulder)
                return false;
            // Keeps the slot across the turn, with slot 1 standing in when no level has the focus.
            // The key counts as handled even if the page did not change.
            turnPageFocusing(back ? -1 : 1, std::max(1, focusedSlot()));
            return true;
        };
    }
    // Esc on the bare map opens its menu, as the menu button does.
    DialogLayout::onKeys(m_panelRoot, {engine::KeyCode::Escape, engine::KeyCode::PadB}, [this] {
        menuButtonCallback(nullptr, engine::ui::Widget::TouchEventType::ENDED);
    });
    if (FocusScope* info = DialogLayout::focus(infoPanelRoot)) {
        info->preferred = [this]() -> engine::Node* {
            engine::Node* play =
                m_infoPopup ? m_infoPopup->getChildByName("Button_nextlevel") : nullptr;
            if (play != nullptr && play->isVisible())
                return play;
            return m_infoPopup ? m_infoPopup->getChildByName("Button_nextlevel_disable") : nullptr;
        };
    }
}

// The place of the focused level on the page, from 1, or 0 if the focus is elsewhere. On a page
// starting at level 17, a focused level 22 gives 22 - 17 + 1 = 6. It searches with find because a
// const method cannot use the inserting operator[].
int LayerSelectLevel::focusedSlot() const {
    const engine::Node* focused = m_focus ? m_focus->getFocused() : nullptr;
    const auto page = m_levelItems.find(m_sceneID);
    if (focused == nullptr || page == m_levelItems.end())
        return 0;
    const auto items = page->second.find(m_pageID);
    if (items == page->second.end())
        return 0;
    const int first = MapPosition{m_sceneID, m_pageID}.firstLevel();
    for (const auto& [level, item] : items->second) {
        if (item == focused)
            return level - first + 1;
    }
    return 0;
}

bool LayerSelectLevel::turnPageFocusing(int way, int slot) {
    const int before = pageIndex();
    if (way < 0) {
        foreBG();
    } else {
        nextBG();
    }
    // foreBG and nextBG report nothing, so a refusal at the end of the strip or during a slide
    // shows only in an unchanged index.
    if (pageIndex() == before || m_focus == nullptr)
        return false;
    // The scene and page are already the new ones here, though the strip has just begun to slide.
    // If the slot has no level, the focus is not moved.
    const int level = MapPosition{m_sceneID, m_pageID}.firstLevel() + slot - 1;
    const LevelItems& page = m_levelItems[m_sceneID][m_pageID];
    if (const auto item = page.find(level); item != page.end())
        m_focus->focus(item->second);
    return true;
}

void LayerSelectLevel::loadRoutePoints() {
    if (!m_routePanel) {
        return;
    }
    const engine::Rect box = m_routePanel->getBoundingBox();
    // The points share the width between the margins, with one gap fewer than there are points: 8
    // points on a panel 1000 wide would stand (1000 - 300) / 7 = 100 apart, from x 150 to x 850.
    const float spacing = (box.size.width - 2 * kRouteMargin) / (kRoutePoints - 1);
    for (int i = 1; i <= kRoutePoints; ++i) {
        auto* point = engine::Sprite::createWithSpriteFrameName("ui_select_point_gray.png");
        point->setPosition(kRouteMargin + (i - 1) * spacing, box.size.height - 60);
        m_routePanel->addChild(point);
        m_routePoints.push_back(point);
    }
}

void LayerSelectLevel::refreshRoutePoints() {
    const int onScreen = pageIndex();
    // Taking 1 off first keeps the last level of a page on its own page: if a page had 16 levels,
    // level 16 would give 15 / 16 + 1 = 1 and level 17 would give 2.
    const int reached = (highestLevel() - 1) / MapPosition::LEVELS_PER_PAGE + 1;
    for (int i = 1; i <= static_cast<int>(m_routePoints.size()); ++i) {
        engine::Sprite* point = m_routePoints[i - 1];
        point->setScale(0.7f);
        // Tested first, so the page on screen is red whether reached or not. With page 2 on screen
        // and page 3 reached, points 1 and 3 are yellow and those from 4 on gray.
        if (i == onScreen) {
            point->setSpriteFrame("ui_select_point_red.png");
        } else if (i > reached) {
            point->setSpriteFrame("ui_select_point_gray.png");
        } else {
            point->setSpriteFrame("ui_select_point_yellow.png");
        }
    }
}

// Only the look changes: an arrow at the end of the strip is not disabled, so a tap on it still
// reaches foreBG or nextBG, which answer with a refusal.
void LayerSelectLevel::refreshPageArrows() {
    if (m_previousButton) {
        m_previousButton->setBright(pageIndex() > 1);
    }
    if (m_nextButton) {
        m_nextButton->setBright(pageIndex() < MapPosition::PAGE_COUNT);
    }
}

engine::Node* LayerSelectLevel::pagePanel(int scene, int page) const {
    engine::Node* picture =
        m_panelBg ? m_panelBg->getChildByName(engine::format("Panel_bg%d", scene)) : nullptr;
    return picture ? picture->getChildByName(engine::format("Panel_level%d", page)) : nullptr;
}

void LayerSelectLevel::loadLevelScene(int scene) {
    for (int page = 1; page <= MapPosition::PAGES_PER_SCENE; ++page) {
        engine::Node* panel = pagePanel(scene, page);
        if (!panel) {
            engine::log("MAP: \"%s\" has no page %d of scene %d", LAYOUT_FILE, page, scene);
            continue;
        }
        loadLevelPage(panel, scene, page);
    }
}

// Builds the page's items anew from the save record. onEnter comes here through loadLevelScene
// each time, which is how new stars and unlocked levels come to show.
void LayerSelectLevel::loadLevelPage(engine::Node* layout, int scene, int page) {
    DataCenter* data = DataCenter::getInstance();
    const int highest = highestLevel();
    LevelItems& items = m_levelItems[scene][page];
    // The items of an earlier entry go first, or the new ones would lie on top of them. The
    // container is emptied only afterwards, as it holds the pointers needed for the removal.
    for (auto& [level, item] : items) {
        item->removeFromParent();
    }
    items.clear();

    const engine::Size size = layout->getBoundingBox().size;
    const float column = (size.width - 2 * kPageMargin) / 4;
    const float row = size.height / 4;
    const int first = MapPosition{scene, page}.firstLevel();
    for (int slot = 1; slot <= MapPosition::LEVELS_PER_PAGE; ++slot) {
        const int level = first + slot - 1;
        auto* item = engine::ui::ImageView::create("ui_select_board_item_small.png",
                                                   engine::ui::TextureResType::PLIST);
        layout->addChild(item);
        item->setAnchorPoint({0.5f, 0.5f});
        items[level] = item;
        // Both sizes are taken from the normal board, before a locked level swaps its picture, so
        // plate and number are placed alike on the two kinds.
        const float w = item->getBoundingBox().size.width;
        const engine::Size itemSize = item->getContentSize();

        if (data->isLevelLocked(level)) {
            item->loadTexture("ui_board_level_item_gray_small.png",
                              engine::ui::TextureResType::PLIST);
            auto* plate = engine::Sprite::createWithSpriteFrameName("ui_select_star_gray.png");
            plate->setPosition(w / 2, -20);
            item->addChild(plate);
        } else {
            auto* plate = engine::Sprite::createWithSpriteFrameName("ui_select_star_gold.png");
            plate->setPosition(w / 2, -20);
            item->addChild(plate);
            static constexpr std::array<const char*, 3> kStars{
                "ui_select_star_1.png", "ui_select_star_2.png", "ui_select_star_3.png"};
            const int stars = data->getLevelStar(level);
            // Guards the index into kStars: 2 stars pick entry 1, while 0 or a number out of range
            // leaves the plate bare.
            if (stars >= 1 && stars <= 3) {
                auto* won = engine::Sprite::createWithSpriteFrameName(kStars[stars - 1]);
                const engine::Size plateSize = plate->getBoundingBox().size;
                won->setPosition(plateSize.width / 2, plateSize.height / 2);
                plate->addChild(won);
            }
        }

        const int r = (slot - 1) / 4;
        const int c = (slot - 1) % 4;
        // Rows count from the top while y grows upwards. On a panel 1000 by 800, a column is 200
        // wide and a row 200 high, and slot 6 has r = 1 and c = 1: x = 100 + 100 + 200 = 400 and y
        // = 800 - 100 - 200 = 500.
        item->setPosition(column / 2 + kPageMargin + c * column, size.height - row / 2 - r * row);

        const engine::Vec2 centre(itemSize.width / 2, itemSize.height / 2);
        if (level == highest) {
            auto* light = engine::Sprite::createWithSpriteFrameName("ui_select_light.png");
            light->setPosition(centre);
            item->addChild(light);
            light->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, -180)));
        }
        auto* number = engine::BitmapLabel::create(std::to_string(level), LEVEL_FONT);
        number->setPosition(centre);
        // Order 1 keeps the number above the star plate and the turning light, which are added
        // with the default order.
        item->addChild(number, 1);
    }
}

// ---------------------------------------------------------------------------------------------
// Entering and leaving

void LayerSelectLevel::onEnter() {
    Layer::onEnter();
    // The map never opens beyond the page the save record has reached.
    const MapPosition highest = MapPosition::ofLevel(highestLevel());
    if (pageIndex() > highest.pageIndex()) {
        engine::log("MAP: scene %d page %d is not reached yet; showing scene %d page %d", m_sceneID,
                    m_pageID, highest.scene, highest.page);
        m_sceneID = highest.scene;
        m_pageID = highest.page;
    }
    m_pictures->showAround(pageIndex(), pageIndex());
    for (int scene = 1; scene <= MapPosition::SCENE_COUNT; ++scene) {
        loadLevelScene(scene);
    }
    checkLifeNum(0);
    schedule([this](float dt) { checkLifeNum(dt); }, 1.0f, kLifeRefreshKey);
    ScreenNavigation::get().stopLoading();
    registerTouches();
    if (m_panelBg) {
        // An absolute place, counted from the strip's home: page 3 lies two page widths to the
        // left. turnPage only moves by one width relative to where the strip stands, so this has
        // to be right before the first turn.
        m_panelBg->setPosition(m_stripHome.x - (pageIndex() - 1) * MapPictureStrip::PAGE_WIDTH,
                               m_stripHome.y);
    }
    startPuppyIdle();
    refreshRoutePoints();
    refreshPageArrows();
    if (m_showInfoLevel) {
        DataCenter* data = DataCenter::getInstance();
        // The play level may be one the record has not unlocked, and the flag alone must not open
        // its panel.
        if (data->isLevelLocked(data->getPlayLevelID())) {
            engine::log("MAP: level %d is not unlocked; its panel stays closed",
                        data->getPlayLevelID());
        } else {
            showLevelInfo();
        }
    }
}

void LayerSelectLevel::onExit() {
    AudioManager::getInstance()->stopBgMusic();
    // Entering again registers a new one.
    if (m_stripListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_stripListener);
        m_stripListener = nullptr;
    }
    Layer::onExit();
}

void LayerSelectLevel::registerTouches() {
    if (!m_panelBg) {
        return;
    }
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        m_touchStart = touch->getLocation();
        return true;
    };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
        onStripTouchEnded(touch->getLocation());
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, m_panelBg);
    m_stripListener = listener;
}

void LayerSelectLevel::onStripTouchEnded(engine::Vec2 end) {
    // While a page slides, the levels under the finger are not where they will stop.
    if (m_changeBG) {
        return;
    }
    if (std::fabs(m_touchStart.x - end.x) > SWIPE_DISTANCE) {
        if (m_touchStart.x > end.x) {
            nextBG();
        } else {
            foreBG();
        }
        return;
    }
    engine::Node* panel = pagePanel(m_sceneID, m_pageID);
    if (!panel) {
        return;
    }
    // The items' boxes are in the space of their parent panel, so the touch has to be brought
    // there before comparing.
    const engine::Vec2 at = panel->convertToNodeSpace(end);
    // The finger is a box of 10 by 10 starting at the touch point, so a touch just beside an item
    // can still hit it. The first item met wins.
    const engine::Rect finger(at.x, at.y, 10, 10);
    for (const auto& [level, item] : m_levelItems[m_sceneID][m_pageID]) {
        if (item->getBoundingBox().intersectsRect(finger)) {
            showLevel(level);
            return;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Page turns

void LayerSelectLevel::foreBG() {
    if (m_changeBG) {
        return;
    }
    // Raised early so that a second call is turned away, and lowered by hand if there is no page
    // to go to, as no slide will do it then.
    m_changeBG = 1;
    AudioManager::getInstance()->playEffectClick();
    if (m_pageID == 1 && m_sceneID == 1) {
        m_changeBG = 0;
        Refusal::refuse(m_previousButton, "TEXT_FIRST_PAGE");
        return;
    }
    const int from = pageIndex();
    // Stepping back from page 1 leads to the last page of the scene before; the test above has
    // ruled out the first scene.
    if (m_pageID == 1) {
        --m_sceneID;
        m_pageID = MapPosition::PAGES_PER_SCENE;
    } else {
        --m_pageID;
    }
    m_facingForward = false;
    puppyRun();
    turnPage(from, MapPictureStrip::PAGE_WIDTH);
}

void LayerSelectLevel::nextBG() {
    if (m_changeBG) {
        return;
    }
    m_changeBG = 1;
    if (m_pageID == MapPosition::PAGES_PER_SCENE && m_sceneID == MapPosition::SCENE_COUNT) {
        m_changeBG = 0;
        Refusal::refuse(m_nextButton, "TEXT_LAST_PAGE");
        return;
    }
    AudioManager::getInstance()->playEffectClick();
    const int from = pageIndex();
    if (m_pageID == MapPosition::PAGES_PER_SCENE) {
        ++m_sceneID;
        m_pageID = 1;
    } else {
        ++m_pageID;
    }
    // Set before puppyRun, which mirrors the puppy by it.
    m_facingForward = true;
    puppyRun();
    turnPage(from, -MapPictureStrip::PAGE_WIDTH);
}

// Slides the strip by dx, away from the page with index from. The caller has already stored the
// new position, so pageIndex() is the goal.
void LayerSelectLevel::turnPage(int from, float dx) {
    // Both pages and their neighbours are on hand before the strip moves.
    m_pictures->showAround(from, pageIndex());
    if (!m_panelBg) {
        // With no strip there is no slide to lower the flag, so it is done here.
        m_changeBG = 0;
        return;
    }
    // The steps after the slide run in this order: turns are allowed again, the puppy goes back to
    // idling, then points, arrows and pictures settle on the new page.
    m_panelBg->runAction(engine::Sequence::create(
        engine::MoveBy::create(TURN_SECONDS, {dx, 0}),
        engine::CallFunc::create([this] { setChangeBG(0); }),
        engine::CallFunc::create([this] { startPuppyIdle(); }), engine::CallFunc::create([this] {
            refreshRoutePoints();
            refreshPageArrows();
            m_pictures->showAround(pageIndex(), pageIndex());
        })));
}

void LayerSelectLevel::previousButtonCallback(engine::Ref*,
                                              engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        foreBG();
    }
}

void LayerSelectLevel::nextButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) {
        nextBG();
    }
}

// ---------------------------------------------------------------------------------------------
// Levels, lives and the other buttons

void LayerSelectLevel::showLevel(int level) {
    // Checked before setPlayLevelID, so that a number outside the game is not stored as the play
    // level.
    if (!MapPosition::isLevel(level)) {
        engine::log("MAP: level %d is not a level of the game; nothing opens", level);
        return;
    }
    DataCenter* data = DataCenter::getInstance();
    // Neither the editor nor the level panel is handed the number, so it is stored before either
    // opens.
    data->setPlayLevelID(level);
    if (data->isEditMode()) {
        if (LayerMakeMission* editor = LayerMakeMission::create()) {
            addChild(editor);
        }
        return;
    }
    showLevelInfo();
}

// Called on entry and then once a second, so lives, timer and coins follow the saved data without
// the map being told of a change.
void LayerSelectLevel::checkLifeNum(float) {
    DataCenter* data = DataCenter::getInstance();
    const int lives = data->getLifeNum();
    if (m_lifeNumLabel) {
        m_lifeNumLabel->setString(engine::format("%d", lives));
    }
    if (m_lifeBar) {
        m_lifeBar->setPercent(lifePercent(lives));
    }
    const bool full = lives == DataCenter::MAX_LIFE;
    if (m_lifeTimerLabel) {
        if (!full) {
            m_lifeTimerLabel->setString(Tools::getTimeStr(data->getRecoverTime()));
        }
        m_lifeTimerLabel->setVisible(!full);
    }
    if (m_addLifeButton) {
        m_addLifeButton->setVisible(!full);
    }
    if (m_coinNumLabel) {
        Tools::showFontNum(m_coinNumLabel, data->getCoinNum());
    }
}

void LayerSelectLevel::addLifeButtonCallback(engine::Ref*,
                                             engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    DataCenter* data = DataCenter::getInstance();
    // At the full number a tap does nothing. The bar and labels are not touched here but follow at
    // the next tick of checkLifeNum.
    if (data->getLifeNum() < DataCenter::MAX_LIFE) {
        data->justBuyLife();
    }
}

void LayerSelectLevel::menuButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || !m_menuButton) {
        return;
    }
    LayerMapMenu* menu = LayerMapMenu::create();
    if (!menu) {
        return;
    }
    // The button's position is in the popup's space, while the menu becomes a child of this layer,
    // so the point goes through world space into the layer's own.
    const engine::Vec2 world = m_panelPopup->convertToWorldSpace(m_menuButton->getPosition());
    menu->setStartPos(convertToNodeSpace(world));
    addChild(menu);
}

void LayerSelectLevel::shopButtonCallback(engine::Ref* sender,
                                          engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    DataCenter* data = DataCenter::getInstance();
    // Uses the mode as it is before setEditMode runs: a tap while it is off makes the button dim.
    // The order of the two steps therefore matters to the look.
    if (auto* button = dynamic_cast<engine::ui::Widget*>(sender)) {
        button->setBright(data->isEditMode());
    }
    data->setEditMode();
}

void LayerSelectLevel::shareButtonCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) {
        return;
    }
    DataCenter::getInstance()->sendInfoToEmail();
}

// ---------------------------------------------------------------------------------------------
// Dogi

void LayerSelectLevel::startPuppyIdle() {
    // The first call comes after 0.01 seconds, the next ones every 2 seconds, and each plays the
    // idle movement again. The key lets puppyRun cancel them.
    schedule([this](float dt) { puppyIdle(dt); }, 2.0f, engine::Scheduler::kRepeatForever, 0.01f,
             kPuppyIdleKey);
}

// Pauses the timeline before the two puppy nodes are swapped, then plays from frame 2 without
// looping; the repeat comes from the schedule in startPuppyIdle.
void LayerSelectLevel::puppyIdle(float) {
    if (m_timeline) {
        m_timeline->pause();
    }
    if (m_puppyRun) {
        m_puppyRun->setVisible(false);
    }
    if (m_puppyIdle) {
        m_puppyIdle->setVisible(true);
        m_puppyIdle->setScaleX(m_facingForward ? 1.0f : -1.0f);
    }
    if (m_timeline) {
        m_timeline->gotoFrameAndPlay(2, false);
    }
}

void LayerSelectLevel::puppyRun() {
    // Comes off first: an idle call during the slide would hide the running puppy. The sequence in
    // turnPage schedules it again at the end.
    unschedule(kPuppyIdleKey);
    if (m_puppyRun) {
        m_puppyRun->setVisible(true);
        m_puppyRun->setScaleX(m_facingForward ? 1.0f : -1.0f);
    }
    if (m_puppyIdle) {
        m_puppyIdle->setVisible(false);
    }
    if (m_timeline) {
        // Loops, since the run has to last as long as the slide; puppyIdle ends it.
        m_timeline->gotoFrameAndPlay(1, true);
    }
}
