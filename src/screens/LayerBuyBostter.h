#pragma once

#include "engine/core/Size.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "screens/BuyItem.h"

class BuyBostterListener;

namespace engine {
class Node;
class Timeline;
namespace ui {
class Button;
class ImageView;
class Text;
}  // namespace ui
}  // namespace engine

// The booster shop: sells lives or one booster for coins, from "BuyItemLayer.csb". A booster
// bought here is used at once; the party that opened the shop is told of every completed
// purchase through its listener and goes on. The offers alternate between showing their price
// and what they sell, and that alternation carries on from one shop to the next.
class LayerBuyBostter : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "BuyItemLayer.csb";
    // The shop's tag in the running scene.
    static constexpr int kTag = 2000;
    static constexpr const char* kDisplayKey = "changeItemDisplay";
    static constexpr float kDisplayInterval = 4.0f;
    static constexpr float kDisplayFade = 1.0f;

    static LayerBuyBostter* create();
    bool init() override;
    void onEnter() override;

    void setBuyItem(_BUY_ITEM_TYPE type);
    // Not owned; may be null (the life shop opened from the map's life button).
    void setBuyBostterListener(BuyBostterListener* listener);

    void buyButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type, int offer);
    void closeButtoncallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Buys the chosen offer if the coins suffice; otherwise nothing happens.
    void buyBostter();
    // One step of the price/item alternation.
    void changeItemDisplay(float dt);
    void playam();
    void stopam();

    const BUY_ITEM& getBuyItem() const { return m_item; }
    // Which half of the alternation the next step shows: true for the items.
    static bool isItemDisplayNext() { return s_showItems; }

private:
    struct Offer {
        engine::ui::Button* button = nullptr;
        engine::ui::Text* price = nullptr;
        engine::ui::Text* count = nullptr;
        engine::ui::ImageView* icon = nullptr;
        engine::ui::ImageView* coin = nullptr;
    };

    LayerBuyBostter() = default;
    // Finds one offer button's parts and fills them with its count and price.
    Offer fillOffer(const char* buttonName, int offer, int count, int price);
    void showOffer(const Offer& offer, int count, int price);
    // Lives are sold as the number missing; with none missing the offer sells nothing.
    void offerMissingLives();

    static bool s_showItems;

    engine::Node* m_root = nullptr;
    engine::Size m_visibleSize;
    engine::ui::Widget* m_popup = nullptr;
    engine::Timeline* m_timeline = nullptr;
    BuyBostterListener* m_listener = nullptr;
    engine::ui::Text* m_price1 = nullptr;
    engine::ui::ImageView* m_icon1 = nullptr;
    engine::ui::Text* m_price2 = nullptr;
    engine::ui::ImageView* m_icon2 = nullptr;
    engine::ui::Text* m_count2 = nullptr;
    engine::ui::Text* m_count1 = nullptr;
    engine::ui::ImageView* m_coin1 = nullptr;
    engine::ui::ImageView* m_coin2 = nullptr;
    BUY_ITEM m_item = BUY_ITEM_TABLE[BUY_ITEM_LIFE];
    int m_chosenOffer = 1;
    bool m_closing = false;
};
