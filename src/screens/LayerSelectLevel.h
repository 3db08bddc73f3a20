#pragma once

#include <map>
#include <memory>
#include <vector>

#include "data/BuyBostterListener.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class FocusScope;
class MapPictureStrip;

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
class Timeline;
namespace ui {
class Button;
class ImageView;
class LoadingBar;
class Text;
class TextBMFont;
}  // namespace ui
}  // namespace engine

// The level map from "MapSceneLand2.csb": the 480 levels as buttons on a strip of ten scene
// pictures, three pages of sixteen levels each, turned by the arrows or a swipe; the lives
// with the time to the next one, the coins, a route point per page and Dogi, who runs while a
// page turns. A tapped level opens its info panel from "BubbleLevelLayer.csb" (kept hidden in
// this layer), whose Play starts the level. SceneManager may set the scene, page and show-info
// flag between creation and entering.
class LayerSelectLevel : public engine::Layer, public BuyBostterListener {
public:
    static constexpr const char* LAYOUT_FILE = "MapSceneLand2.csb";
    static constexpr const char* INFO_LAYOUT_FILE = "BubbleLevelLayer.csb";
    static constexpr const char* LEVEL_FONT = "common/font/BubbleLevelFont.fnt";
    static constexpr float TURN_SECONDS = 0.5f;
    // A touch that ends farther than this from where it began is a swipe.
    static constexpr float SWIPE_DISTANCE = 50.0f;

    using LevelItems = std::map<int, engine::ui::ImageView*>;
    using PageItems = std::map<int, LevelItems>;
    using Registry = std::map<int, PageItems>;

    static LayerSelectLevel* create();
    ~LayerSelectLevel() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Scene and page are kept inside the map (1..10, 1..3).
    virtual int getPageID() const;
    virtual void setPageID(int page);
    virtual int getSceneID() const;
    virtual void setSceneID(int scene);
    virtual bool getShowInfoLevel() const;
    virtual void setShowInfoLevel(bool show);
    void buyBostterSuccess(_BUY_ITEM_TYPE type) override;
    void buyBostterFailed(_BUY_ITEM_TYPE type) override;
    virtual int getChangeBG() const;
    virtual void setChangeBG(int changing);

    // Building, the pages and the page turns.
    void initLayout();
    void loadRoutePoints();
    void refreshRoutePoints();
    void loadLevelScene(int scene);
    void loadLevelPage(engine::Node* layout, int scene, int page);
    void foreBG();
    void nextBG();
    // The first page's previous arrow and the last page's next arrow look disabled.
    void refreshPageArrows();
    // A tapped level: its info panel, or the editor in edit mode; a number outside the game
    // opens nothing.
    void showLevel(int level);
    void checkLifeNum(float dt);
    void startPuppyIdle();
    void puppyIdle(float dt);
    void puppyRun();

    void previousButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void nextButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void menuButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shopButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void shareButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void addLifeButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // The level info panel.
    void initLevelInfoLayout();
    void showLevelInfo();
    void levelPlayButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void levelCloseButtonCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    // Read-only views for tests and tools.
    const Registry& getLevelItems() const { return m_levelItems; }
    const std::vector<engine::Sprite*>& getRoutePoints() const { return m_routePoints; }
    const MapPictureStrip* getPictureStrip() const { return m_pictures.get(); }
    engine::Node* getInfoRoot() const { return m_infoRoot; }

    // The highest unlocked level as the map shows it: the saved one, within the game's levels.
    static int highestLevel();

private:
    LayerSelectLevel();
    void wire(engine::ui::Widget* widget,
              void (LayerSelectLevel::*handler)(engine::Ref*, engine::ui::Widget::TouchEventType));
    void registerTouches();
    void onStripTouchEnded(engine::Vec2 end);
    int pageIndex() const;
    // Runs one page turn of `dx` points on the strip from page index `from` to the current one.
    void turnPage(int from, float dx);
    // The keyboard's and the pads' focus: the levels of the page on screen and the map's
    // buttons; the info panel's buttons.
    void initFocus(engine::Node* infoPanelRoot);
    // Turns a page back (-1) or on (+1) and puts the focus on `slot` (1..16) of the new page;
    // false when there is no page that way or one is turning.
    bool turnPageFocusing(int way, int slot);
    // The slot (1..16) of the focused level on its page; 0 when the focus is on a button.
    int focusedSlot() const;
    engine::Node* pagePanel(int scene, int page) const;

    int m_pageID = 1;
    int m_sceneID = 1;
    bool m_showInfoLevel = false;
    engine::Vec2 m_touchStart;
    engine::ui::Widget* m_panelBg = nullptr;
    engine::Node* m_puppyRun = nullptr;
    engine::Node* m_puppyIdle = nullptr;
    engine::Timeline* m_timeline = nullptr;
    int m_changeBG = 0;
    bool m_facingForward = true;
    engine::Node* m_root = nullptr;
    engine::ui::Widget* m_panelRoot = nullptr;
    engine::ui::Widget* m_panelPopup = nullptr;
    engine::Size m_visibleSize;
    engine::ui::LoadingBar* m_lifeBar = nullptr;
    engine::ui::Button* m_menuButton = nullptr;
    engine::ui::Button* m_nextButton = nullptr;
    engine::ui::Button* m_previousButton = nullptr;
    engine::ui::TextBMFont* m_lifeNumLabel = nullptr;
    engine::ui::TextBMFont* m_coinNumLabel = nullptr;
    engine::ui::TextBMFont* m_lifeTimerLabel = nullptr;
    engine::ui::Button* m_addLifeButton = nullptr;
    Registry m_levelItems;

    // The level info panel.
    engine::Node* m_infoRoot = nullptr;
    std::vector<engine::ui::ImageView*> m_infoStars;
    engine::ui::Widget* m_infoPopup = nullptr;
    engine::Vec2 m_infoHome;
    engine::Timeline* m_infoTimeline = nullptr;

    engine::ui::Widget* m_routePanel = nullptr;
    std::vector<engine::Sprite*> m_routePoints;

    engine::Vec2 m_stripHome;
    // Held by the event dispatcher while the map is in the running scene.
    engine::EventListenerTouchOneByOne* m_stripListener = nullptr;
    std::unique_ptr<MapPictureStrip> m_pictures;
    FocusScope* m_focus = nullptr;
};
