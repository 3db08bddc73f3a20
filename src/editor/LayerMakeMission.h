#pragma once

#include <array>
#include <string>

#include "data/GameConstants.h"
#include "editor/MissionGeometry.h"
#include "editor/MissionGrid.h"
#include "editor/MissionPalette.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class BBubble;

namespace engine {
class Event;
class Touch;
namespace ui {
class ImageView;
}
}  // namespace engine

// The level editor over the level map, built from "MakeMission.csb": a palette of bubble
// types, a hexagonal grid to place them on, four random boards, and a save that makes the grid
// the level's matrix (the cached definition at once, its text as the level's edited copy). It
// edits the level DataCenter::getPlayLevelID() names and takes every touch while it is open.
//
// The one-shot buttons (up, down, clear, save, the random boards) and the palette act once per
// press, when the touch begins; a hand that moves or slides off does not run them again. On the
// board a tap places a bubble of the chosen type in an empty cell or removes the bubble of a
// full one; a hand dragged across cells paints the chosen type into every empty cell it crosses.
class LayerMakeMission : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "MakeMission.csb";
    static constexpr const char* kBubbleSheet = "imgs/Bubble.plist";
    static constexpr const char* kMarkFont = "common/font/battlestepcount.fnt";
    static constexpr int kNoType = 10000;
    static constexpr float kBoardStep = 100.0f;
    static constexpr float kPaletteStep = 70.0f;
    static constexpr float kPaletteRightMargin = 210.0f;
    static constexpr float kSelectedScale = 1.5f;
    // A palette bubble's size at rest: grown to the chosen size it still fits its slot.
    static constexpr float kPaletteItemSize = 44.0f;
    static_assert(kPaletteItemSize * kSelectedScale < kPaletteStep);

    static LayerMakeMission* create();
    bool init() override;

    void initLayout();
    void initBubble();

    using TouchEventType = engine::ui::Widget::TouchEventType;
    void bubbleButtoncallback(engine::Ref* sender, TouchEventType type, int bubbleType);
    void upButtoncallback(engine::Ref* sender, TouchEventType type);
    void downButtoncallback(engine::Ref* sender, TouchEventType type);
    void clearButtoncallback(engine::Ref* sender, TouchEventType type);
    void createButtoncallback(engine::Ref* sender, TouchEventType type);
    void closeButtoncallback(engine::Ref* sender, TouchEventType type);
    void random1Buttoncallback(engine::Ref* sender, TouchEventType type);
    void random2Buttoncallback(engine::Ref* sender, TouchEventType type);
    void random3Buttoncallback(engine::Ref* sender, TouchEventType type);
    void random4Buttoncallback(engine::Ref* sender, TouchEventType type);

    // Makes the grid the current level's matrix and stores its text as the edited copy.
    void saveBubble();

    // The cell under a point of the board panel's space; NULL_POS for none.
    Pos checkPosBySegment(engine::Vec2 point) const;
    bool isLineMost(int row) const;
    engine::Vec2 getMarixBubblePosition(Pos pos) const;

    // What the editor shows now.
    BBubble* getBubble(int row, int cell) const;
    int getSelectedType() const { return m_selectedType; }
    int getTapCount() const { return m_tapCount; }
    engine::Node* getBoard() const;
    // The grid as cell values, as a save would read it.
    MissionGrid getGrid() const;
    // How far the board may rise above its start: until its last row has come up into view.
    float getBoardLift() const;

private:
    LayerMakeMission() = default;

    engine::Node* child(engine::Node* parent, const char* name) const;
    void bindButton(engine::Node* parent, const char* name,
                    void (LayerMakeMission::*callback)(engine::Ref*, TouchEventType));
    void initPalette();
    void initBoardTouch();
    void showLevelNumber();

    bool onBoardTouchBegan(engine::Touch* touch, engine::Event* event);
    void onBoardTouchMoved(engine::Touch* touch, engine::Event* event);
    void onBoardTouchEnded(engine::Touch* touch, engine::Event* event);
    Pos cellUnder(engine::Touch* touch) const;
    // A tap: the bubble of a full cell goes, an empty cell gets the chosen type.
    void editCell(Pos cell);
    // A drag: an empty cell gets the chosen type, a full one stays.
    void paintCell(Pos cell);
    // The chosen type as a cell value: negated (iced) after choosing it twice.
    int chosenValue() const;
    // `showMark` puts the editor's "?" on an iced bubble instead of its ice.
    void placeBubble(int row, int cell, int value, bool showMark);
    void removeBubbles();
    void showGrid(const MissionGrid& grid);
    void runGenerator(MissionGrid (*generator)());

    engine::Node* m_root = nullptr;
    engine::Size m_visibleSize;
    engine::Node* m_board = nullptr;
    engine::Node* m_menu = nullptr;
    MissionGeometry m_geometry{0.0f, 0.0f};
    int m_selectedType = kNoType;
    int m_tapCount = 0;
    float m_boardStartY = 0.0f;
    std::array<std::array<BBubble*, MissionGrid::CELLS>, MissionGrid::ROWS> m_grid{};
    std::array<engine::ui::ImageView*, MissionPalette::COUNT> m_palette{};

    engine::RefPtr<engine::EventListenerTouchOneByOne> m_boardListener;
    Pos m_touchCell = NULL_POS;  // where the board touch began
    bool m_painting = false;     // the board touch has left its first cell
};
