/*
 * Runs the level editor: it builds the layout, fills the grid from the current level's matrix, and
 * turns touches and buttons into changes of that grid. A palette press sets the type and tap
 * count, chosenValue joins them into a cell value, and the board handlers pass it to placeBubble.
 * m_grid mirrors the bubbles under m_board, and m_geometry maps between cells and points for
 * drawing and touching alike. Changes stay in m_grid until saveBubble hands them to DataCenter.
 * initLayout must run before bubbles are shown, as it sets the board and the geometry.
 */
#include "editor/LayerMakeMission.h"

#include "data/DataCenter.h"
#include "editor/MissionGenerators.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/layout/LayoutReader.h"
#include "engine/resource/SpriteFrame.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "play/BBubble.h"
#include "text/BubbleLanguage.h"

namespace {

constexpr const char* kSlotsNode = "Node_slots";
constexpr const char* kSlotsWide = "editor_slots_11.png";
constexpr const char* kSlotsNarrow = "editor_slots_10.png";
constexpr float kSavedShownSeconds = 1.5f;
constexpr const char* kIceMark = "Mark_ice";

bool isPress(engine::ui::Widget::TouchEventType type) {
    return type == engine::ui::Widget::TouchEventType::BEGAN;
}

// Lays a picture over the centre of a palette image, shrunk as the image shrinks its own.
void addOverPaletteImage(engine::ui::ImageView* image, engine::Node* over) {
    if (over == nullptr) {
        return;
    }
    const engine::Size size = image->getContentSize();
    if (const engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance().getSpriteFrameByName(image->getTextureName())) {
        // Copies the ratio of the image's shown width to its frame's original width: a frame 88
        // wide shown at 44 scales the overlay by 0.5. If the frame is not in the cache, the
        // overlay keeps its own scale.
        over->setScale(size.width / frame->getOriginalSize().width);
    }
    over->setPosition(size.width / 2, size.height / 2);
    image->addChild(over);
}

}  // namespace

LayerMakeMission* LayerMakeMission::create() {
    return engine::initAndAutorelease(new LayerMakeMission());
}

bool LayerMakeMission::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // The map below gets nothing while the editor is open.
    setModal(true);
    // The order matters: showGrid does nothing without m_board, and placeBubble needs the geometry
    // that initLayout computes from the panel's size.
    initLayout();
    initBubble();
    return true;
}

// Accepts a null parent, so lookups can be chained: a missing popup leads to logged nulls for its
// children, not to a crash.
engine::Node* LayerMakeMission::child(engine::Node* parent, const char* name) const {
    engine::Node* found = parent != nullptr ? parent->getChildByName(name) : nullptr;
    if (found == nullptr) {
        engine::log("EDITOR: \"%s\" has no \"%s\"", kLayoutFile, name);
    }
    return found;
}

void LayerMakeMission::bindButton(engine::Node* parent, const char* name,
                                  void (LayerMakeMission::*callback)(engine::Ref*,
                                                                     TouchEventType)) {
    // A missing node, or one that is not a widget, is left unbound and the rest of the editor
    // still comes up.
    if (auto* button = dynamic_cast<engine::ui::Widget*>(child(parent, name))) {
        button->addTouchEventListener([this, callback](engine::Ref* sender, TouchEventType type) {
            (this->*callback)(sender, type);
        });
    }
}

void LayerMakeMission::initLayout() {
    engine::SpriteFrameCache::getInstance().addSpriteFramesWithFile(kBubbleSheet);
    m_visibleSize = engine::Director::getInstance()->getVisibleSize();
    m_root = engine::LayoutReader::createNode(kLayoutFile);
    m_root->setAnchorPoint({0.5f, 0.5f});
    m_root->setPosition(m_visibleSize.width / 2, m_visibleSize.height / 2);
    addChild(m_root);

    engine::Node* popup = child(m_root, "Panel_popup");
    m_board = child(popup, "Panel_board");
    m_menu = child(popup, "Panel_menu");
    bindButton(popup, "Button_close", &LayerMakeMission::closeButtoncallback);
    bindButton(m_menu, "Button_up", &LayerMakeMission::upButtoncallback);
    bindButton(m_menu, "Button_down", &LayerMakeMission::downButtoncallback);
    bindButton(m_menu, "Button_create", &LayerMakeMission::createButtoncallback);
    bindButton(m_menu, "Button_clear", &LayerMakeMission::clearButtoncallback);
    bindButton(m_menu, "Button_random1", &LayerMakeMission::random1Buttoncallback);
    bindButton(m_menu, "Button_random2", &LayerMakeMission::random2Buttoncallback);
    bindButton(m_menu, "Button_random3", &LayerMakeMission::random3Buttoncallback);
    bindButton(m_menu, "Button_random4", &LayerMakeMission::random4Buttoncallback);
    showLevelNumber();
    if (m_board == nullptr || m_menu == nullptr) {
        // Nothing to edit on: the close button (if any) still takes the editor away.
        m_board = nullptr;
        return;
    }
    // The resting height, taken before any scrolling. The up and down buttons measure their limits
    // from it.
    m_boardStartY = m_board->getPositionY();

    initPalette();
    initBoardTouch();

    const engine::Rect box = m_board->getBoundingBox();
    // The first value is half a cell's width: a panel 440 wide with 11 cells would give 20. It
    // must be set before the strips below ask for their row's height.
    m_geometry = MissionGeometry(box.size.width / MissionGrid::CELLS / 2, box.size.height);

    // The empty cells, one strip a row, under the bubbles.
    engine::Node* slots = engine::Node::create();
    slots->setName(kSlotsNode);
    // Order -1 keeps the strips behind the bubbles, which placeBubble adds with the default order.
    m_board->addChild(slots, -1);
    for (int r = 0; r < MissionGrid::ROWS; ++r) {
        auto* strip =
            engine::Sprite::createWithSpriteFrameName(isLineMost(r) ? kSlotsWide : kSlotsNarrow);
        if (strip == nullptr) {
            // A missing picture ends only the strips; cells can still be touched and filled.
            break;
        }
        strip->setPosition(box.size.width / 2, getMarixBubblePosition({r, 0}).y);
        slots->addChild(strip);
    }
}

void LayerMakeMission::showLevelNumber() {
    auto* label = dynamic_cast<engine::ui::Text*>(child(m_menu, "Text_level"));
    if (label == nullptr) {
        return;
    }
    label->setFontName(BubbleLanguage::getLanguageFontFile());
    label->setString(BubbleLanguage::getLanguageText("TEXT_LEVEL") + " " +
                     std::to_string(DataCenter::getInstance()->getPlayLevelID()));
}

void LayerMakeMission::initPalette() {
    const engine::Size menu = m_menu->getContentSize();
    // The cursor starts one step left of the first column because the loop advances it before
    // placing each image.
    engine::Vec2 cursor(0.0f, menu.height - kPaletteStep);
    for (int entry = 1; entry <= MissionPalette::COUNT; ++entry) {
        const int value = MissionPalette::value(entry);
        auto* image = engine::ui::ImageView::create(findBubbleImg(value).image,
                                                    engine::ui::TextureResType::PLIST);
        image->setName("Image_palette" + std::to_string(entry));
        image->ignoreContentAdaptWithSize(false);
        image->setContentSize({kPaletteItemSize, kPaletteItemSize});
        // The bone is offered as the board shows it: inside its glass shell.
        if (value == BUBBLE_BONE) {
            addOverPaletteImage(image,
                                engine::Sprite::createWithSpriteFrameName(BUBBLE_BONE_SHELL_IMG));
        }
        m_menu->addChild(image);
        cursor.x += kPaletteStep;
        // With a menu 600 wide the limit is 390: images stand at x = 70, 140, 210, 280 and 350,
        // and the sixth, at 420, wraps to x = 70 one step lower.
        if (cursor.x > menu.width - kPaletteRightMargin) {
            cursor = engine::Vec2(kPaletteStep, cursor.y - kPaletteStep);
        }
        image->setPosition(cursor);
        image->setTouchEnabled(true);
        image->setEnabled(true);
        // The value is captured by copy, so each image reports its own type after the loop has
        // moved on.
        image->addTouchEventListener([this, value](engine::Ref* sender, TouchEventType type) {
            bubbleButtoncallback(sender, type, value);
        });
        // Slot i must hold the image for MissionPalette::VALUES[i], because bubbleButtoncallback
        // finds the pressed image by comparing that table at the same index.
        m_palette[static_cast<size_t>(entry - 1)] = image;
    }
}

void LayerMakeMission::initBoardTouch() {
    m_boardListener = engine::EventListenerTouchOneByOne::create();
    m_boardListener->setSwallowTouches(true);
    m_boardListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) {
        return onBoardTouchBegan(t, e);
    };
    m_boardListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) {
        onBoardTouchMoved(t, e);
    };
    m_boardListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) {
        onBoardTouchEnded(t, e);
    };
    // Tying the listener to m_board gives it the board's place in the scene's drawing order,
    // instead of a fixed priority.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_boardListener.get(), m_board);
}

void LayerMakeMission::initBubble() {
    // The old bubbles must go first: placeBubble overwrites a slot without removing what it held,
    // which would leave a bubble on the board that m_grid no longer knows.
    removeBubbles();
    const int level = DataCenter::getInstance()->getPlayLevelID();
    const LevelConfig* config = DataCenter::getInstance()->getLevelConfig();
    showGrid(MissionGrid::fromMatrix(config->bubbleMatrix(), level));
}

// ---------------------------------------------------------------------------------------------
// Palette and board

void LayerMakeMission::bubbleButtoncallback(engine::Ref*, TouchEventType type, int bubbleType) {
    if (!isPress(type)) {
        return;
    }
    engine::ui::ImageView* chosen = nullptr;
    // Every image is reset, not just the last chosen one, so at most one stays enlarged and no old
    // "?" mark survives a new choice.
    for (size_t i = 0; i < m_palette.size(); ++i) {
        engine::ui::ImageView* image = m_palette[i];
        image->setScale(1.0f);
        image->removeChildByName(kIceMark);
        if (MissionPalette::VALUES[i] == bubbleType) {
            chosen = image;
        }
    }
    if (chosen == nullptr) {
        return;
    }
    chosen->setScale(kSelectedScale);
    // A new type starts at count 1. Pressing it again gives 2, the iced form, and a third press
    // wraps back to 1, so type 5 places 5, then -5, then 5 again.
    if (bubbleType != m_selectedType) {
        m_selectedType = bubbleType;
        m_tapCount = 1;
        return;
    }
    // The wheel's centre is never iced: the game knows no iced centre.
    if (bubbleType == BUBBLE_STEERING) {
        // Leaving before the count rises keeps it at 1, so chosenValue never negates this type.
        return;
    }
    ++m_tapCount;
    if (m_tapCount == 2) {
        engine::BitmapLabel* mark = engine::BitmapLabel::create("?", kMarkFont);
        mark->setName(kIceMark);
        addOverPaletteImage(chosen, mark);
    } else if (m_tapCount > 2) {
        m_tapCount = 1;
    }
}

// Meaningful only once a type is chosen. The move and end handlers return early on kNoType, so
// that number never reaches placeBubble.
int LayerMakeMission::chosenValue() const {
    return m_tapCount == 2 ? -m_selectedType : m_selectedType;
}

Pos LayerMakeMission::cellUnder(engine::Touch* touch) const {
    // The point is converted to the board's own space, so the result stays right after the board
    // has been scrolled.
    return checkPosBySegment(m_board->convertToNodeSpace(touch->getLocation()));
}

bool LayerMakeMission::onBoardTouchBegan(engine::Touch* touch, engine::Event*) {
    // The cell may be NULL_POS when the touch starts off the grid. The touch is claimed all the
    // same, so a drag begun outside paints as soon as it enters a cell.
    m_touchCell = cellUnder(touch);
    m_painting = false;
    return true;
}

void LayerMakeMission::onBoardTouchMoved(engine::Touch* touch, engine::Event*) {
    if (m_selectedType == kNoType) {
        return;
    }
    const Pos cell = cellUnder(touch);
    if (!m_painting) {
        // Until the hand leaves its first cell the touch may still be a tap, so nothing is painted
        // and small jitters do no harm.
        if (cell == m_touchCell) {
            return;
        }
        m_painting = true;
        // The first cell was held back until now, so it is painted together with the cell just
        // reached.
        paintCell(m_touchCell);
    }
    paintCell(cell);
}

void LayerMakeMission::onBoardTouchEnded(engine::Touch* touch, engine::Event*) {
    if (m_selectedType == kNoType) {
        return;
    }
    const Pos cell = cellUnder(touch);
    // Once painting has begun the touch stays a drag, even if it ends on its first cell, so it
    // never removes a bubble. Otherwise the cell under the release is edited.
    if (m_painting) {
        paintCell(cell);
    } else {
        editCell(cell);
    }
}

void LayerMakeMission::editCell(Pos cell) {
    if (isNullPos(cell)) {
        return;
    }
    // A reference to the slot itself, so that setting it to null below clears m_grid. The slot
    // must not keep the pointer, since removal from the board can destroy the bubble.
    BBubble*& bubble = m_grid[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)];
    if (bubble != nullptr) {
        bubble->removeFromParent();
        bubble = nullptr;
        return;
    }
    placeBubble(cell.x, cell.y, chosenValue(), true);
}

void LayerMakeMission::paintCell(Pos cell) {
    // The null test must come first: getBubble also returns null for cells off the grid, and
    // placeBubble indexes m_grid without a range check.
    if (!isNullPos(cell) && getBubble(cell.x, cell.y) == nullptr) {
        placeBubble(cell.x, cell.y, chosenValue(), true);
    }
}

// The cell must be on the grid and empty. A negative value asks for the iced form of its type. If
// no bubble can be made, the slot stays as it was.
void LayerMakeMission::placeBubble(int row, int cell, int value, bool showMark) {
    BBubble* bubble = BBubble::createBubble(static_cast<_BUBBLE_TYPE>(value), showMark);
    if (bubble == nullptr) {
        return;
    }
    m_board->addChild(bubble);
    m_grid[static_cast<size_t>(row)][static_cast<size_t>(cell)] = bubble;
    bubble->setPosition(getMarixBubblePosition({row, cell}));
}

// Takes the bubbles off the board and clears their slots together, so m_grid keeps no pointer to a
// removed bubble.
void LayerMakeMission::removeBubbles() {
    for (auto& row : m_grid) {
        for (BBubble*& bubble : row) {
            if (bubble != nullptr) {
                bubble->removeFromParent();
                bubble = nullptr;
            }
        }
    }
}

void LayerMakeMission::showGrid(const MissionGrid& grid) {
    if (m_board == nullptr) {
        return;
    }
    for (int r = 0; r < MissionGrid::ROWS; ++r) {
        for (int c = 0; c < MissionGrid::CELLS; ++c) {
            // Tests for non-zero, not for positive, because iced cells are negative. The grid is
            // added to what is there, so callers run removeBubbles first.
            if (grid.at(r, c) != 0) {
                placeBubble(r, c, grid.at(r, c), false);
            }
        }
    }
}

MissionGrid LayerMakeMission::getGrid() const {
    MissionGrid grid;
    for (int r = 0; r < MissionGrid::ROWS; ++r) {
        for (int c = 0; c < MissionGrid::CELLS; ++c) {
            if (const BBubble* bubble = getBubble(r, c)) {
                const int type = bubble->getBubbleType();
                // The reverse of placeBubble's sign rule: an iced bubble of type 7 is read back as
                // -7, and empty cells keep the new grid's initial value.
                grid.set(r, c, bubble->getICE() ? -type : type);
            }
        }
    }
    return grid;
}

BBubble* LayerMakeMission::getBubble(int row, int cell) const {
    return MissionGrid::isCell(row, cell)
               ? m_grid[static_cast<size_t>(row)][static_cast<size_t>(cell)]
               : nullptr;
}

engine::Node* LayerMakeMission::getBoard() const {
    return m_board;
}

// ---------------------------------------------------------------------------------------------
// Buttons

float LayerMakeMission::getBoardLift() const {
    // In the board's space, y = 0 is the panel's lower edge. A last row centred at -180 with
    // radius 20 ends at -200, so the lift is 200; a row that already fits gives 0.
    const float lastRowBottom =
        getMarixBubblePosition({MissionGrid::ROWS - 1, 0}).y - m_geometry.getRadius();
    return lastRowBottom < 0.0f ? -lastRowBottom : 0.0f;
}

void LayerMakeMission::upButtoncallback(engine::Ref*, TouchEventType type) {
    // The limit is checked before the step, so the board can pass it by less than one step: with a
    // lift of 150 it stops at 200.
    if (isPress(type) && m_board != nullptr &&
        m_board->getPositionY() - m_boardStartY < getBoardLift()) {
        m_board->setPositionY(m_board->getPositionY() + kBoardStep);
    }
}

void LayerMakeMission::downButtoncallback(engine::Ref*, TouchEventType type) {
    // Steps down equal the steps up, so the board comes back to its starting height and stops
    // there.
    if (isPress(type) && m_board != nullptr && m_board->getPositionY() > m_boardStartY) {
        m_board->setPositionY(m_board->getPositionY() - kBoardStep);
    }
}

void LayerMakeMission::clearButtoncallback(engine::Ref*, TouchEventType type) {
    if (isPress(type)) {
        // Only the shown grid is emptied; the level's matrix changes when the grid is saved.
        removeBubbles();
    }
}

void LayerMakeMission::createButtoncallback(engine::Ref*, TouchEventType type) {
    if (!isPress(type) || m_board == nullptr) {
        return;
    }
    saveBubble();
    if (engine::Node* saved = m_menu->getChildByName("Text_saved")) {
        // Stops the sequence of an earlier save, whose pending Hide would otherwise cut the new
        // notice short.
        saved->stopAllActions();
        saved->runAction(engine::Sequence::create(engine::Show::create(),
                                                  engine::DelayTime::create(kSavedShownSeconds),
                                                  engine::Hide::create()));
    }
}

void LayerMakeMission::closeButtoncallback(engine::Ref*, TouchEventType type) {
    // Acts on release, unlike the buttons that use isPress. Removal can destroy this layer, so
    // nothing may touch its members afterwards. Unsaved changes are lost with it.
    if (type == TouchEventType::ENDED) {
        removeFromParent();
    }
}

// Replaces the whole grid with the generator's result, including bubbles placed by hand. The
// generator takes no arguments, so the board shown before has no influence on it, and nothing is
// saved here.
void LayerMakeMission::runGenerator(MissionGrid (*generator)()) {
    removeBubbles();
    showGrid(generator());
}

void LayerMakeMission::random1Buttoncallback(engine::Ref*, TouchEventType type) {
    if (isPress(type)) {
        runGenerator(&MissionGenerators::random1);
    }
}

void LayerMakeMission::random2Buttoncallback(engine::Ref*, TouchEventType type) {
    if (isPress(type)) {
        runGenerator(&MissionGenerators::random2);
    }
}

void LayerMakeMission::random3Buttoncallback(engine::Ref*, TouchEventType type) {
    if (isPress(type)) {
        runGenerator(&MissionGenerators::random3);
    }
}

void LayerMakeMission::random4Buttoncallback(engine::Ref*, TouchEventType type) {
    if (isPress(type)) {
        runGenerator(&MissionGenerators::random4);
    }
}

void LayerMakeMission::saveBubble() {
    DataCenter* data = DataCenter::getInstance();
    const int level = data->getPlayLevelID();
    // The grid must enter the definition before saveOneConfig, which receives only the level
    // number. The reload comes last, so that it follows the write of the same level.
    data->getLevelConfig()->setBubbleMarix(getGrid().toMatrix());
    data->saveOneConfig(level);
    data->loadOneConfig(level);
}

// ---------------------------------------------------------------------------------------------
// Grid geometry

Pos LayerMakeMission::checkPosBySegment(engine::Vec2 point) const {
    // Uses the same geometry as getMarixBubblePosition, so a touch finds the cell where its bubble
    // is drawn.
    return m_geometry.cellAt(point);
}

bool LayerMakeMission::isLineMost(int row) const {
    return MissionGrid::isLineMost(row);
}

engine::Vec2 LayerMakeMission::getMarixBubblePosition(Pos pos) const {
    // Pos.x is the row and Pos.y the cell within it, not screen axes; swapping them would address
    // another cell.
    return m_geometry.position(pos.x, pos.y);
}
