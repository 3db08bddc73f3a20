/*
 * Sells lives or boosters for coins in a dialog with up to two offers. After create(), setBuyItem
 * picks the item, fills the offers and starts the timer that swaps price and item display. A tap
 * stores the offer's number and goes to buyBostter, which takes the coins first, then hands over
 * the goods, tells the listener and removes the dialog. m_item holds the counts and prices that
 * are both shown and charged, and m_closing blocks taps while the popup slides out.
 */
#include "screens/LayerBuyBostter.h"

#include "audio/AudioManager.h"
#include "data/BuyBostterListener.h"
#include "data/DataCenter.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "screens/DialogLayout.h"
#include "screens/Refusal.h"
#include "screens/Tools.h"
#include "services/MobClickCpp.h"
#include "text/BubbleLanguage.h"

namespace {

// What the dialog says of each item and how analytics names its sale, by _BUY_ITEM_TYPE.
struct ItemWords {
    // The first two are language keys that are looked up when the text is set; the third goes to
    // analytics as it stands.
    const char* name;
    const char* describe;
    const char* analytics;
};
// Indexed by the item type, so the rows must keep the order of the enum, as must those of
// kBoosterStock.
constexpr std::array<ItemWords, 4> kItemWords{{
    {"TEXT_BUY_LIFE", "TEXT_BUY_LIFE_DESCRIB", "BUY_LIFE"},
    {"TEXT_BUY_RAINBOW", "TEXT_BUY_RAINBOW_DESCRIB", "BUY_RAINBOW"},
    {"TEXT_BUY_BUBBLEBOX", "TEXT_BUY_BUBBLEBOX_DESCRIB", "BUY_BUBBLE"},
    {"TEXT_BUY_3EXCHANGE", "TEXT_BUY_3EXCHANGE_DESCRIB", "BUY_EXCHANGE3"},
}};

// How a bought booster reaches the stock and is used at once, by _BUY_ITEM_TYPE (lives have no
// row of their own).
struct BoosterStock {
    void (DataCenter::*add)(int);
    // Returns whether the booster could be used; buyBostter closes the dialog only if so.
    bool (DataCenter::*use)();
};
// The null row must never be called through; buyBostter handles lives in a branch of their own
// before it reads this table.
constexpr std::array<BoosterStock, 4> kBoosterStock{{
    {nullptr, nullptr},
    {&DataCenter::addRainbowBall, &DataCenter::consumeRainbowlBall},
    {&DataCenter::addAddBubble, &DataCenter::consumeAddBubble},
    {&DataCenter::addExchange3, &DataCenter::consumeExchange3},
}};

// Guards the table lookups against a negative value or one past the last row.
bool isItem(int type) {
    return type >= 0 && type < static_cast<int>(BUY_ITEM_TABLE.size());
}

// A null parent gives null again, so lookups can be nested without a check at each level.
template <typename T>
T* part(engine::Node* parent, const char* name) {
    return DialogLayout::child<T>(parent, name, LayerBuyBostter::kLayoutFile);
}

void setLanguageText(engine::Node* parent, const char* name, const char* key) {
    if (auto* text = part<engine::ui::Text>(parent, name)) {
        BubbleLanguage::changeLanguage(text, key);
    }
}

void fade(engine::Node* node, bool in) {
    if (node == nullptr) {
        return;
    }
    // The cast gives both branches of the conditional one common type, as the two fade classes do
    // not convert to each other.
    node->runAction(in ? static_cast<engine::FiniteTimeAction*>(
                             engine::FadeIn::create(LayerBuyBostter::kDisplayFade))
                       : engine::FadeOut::create(LayerBuyBostter::kDisplayFade));
}

}  // namespace

bool LayerBuyBostter::s_showItems = false;

LayerBuyBostter* LayerBuyBostter::create() {
    return engine::initAndAutorelease(new LayerBuyBostter());
}

bool LayerBuyBostter::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    m_visibleSize = engine::Director::getInstance()->getVisibleSize();
    const DialogLayout layout = DialogLayout::load(this, kLayoutFile);
    m_root = layout.root;
    m_popup = layout.popup;

    if (auto* close = part<engine::ui::Button>(m_popup, "Button_close")) {
        close->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                closeButtoncallback(sender, type);
            });
    }
    DialogLayout::closeOnEscape(layout.panelRoot, this, &LayerBuyBostter::closeButtoncallback);
    // The first offer (lives, or the smaller pack of a booster).
    DialogLayout::focus(layout.panelRoot, part<engine::ui::Button>(m_popup, "Button_item1"));
    setLanguageText(part<engine::Node>(m_popup, "Image_top"), "Text_title", "TEXT_BUY_BOSTTER");

    m_timeline = engine::Timeline::create(kLayoutFile, 0);
    if (m_timeline != nullptr) {
        m_root->runAction(m_timeline);
        // Holds the animation on its first pose until playam starts it.
        m_timeline->gotoFrameAndPause(1);
    }
    // A four second cycle: the animation starts at 3 s, is reset at 4 s and starts again at 7 s.
    // The action runs on the dialog itself, so it does not outlast the `this` it captures.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(3.0f), engine::CallFunc::create([this] { playam(); }),
        engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { stopam(); }))));
    return true;
}

void LayerBuyBostter::onEnter() {
    engine::Layer::onEnter();
    if (m_popup == nullptr) {
        return;
    }
    // The layout's own position is the goal. The popup is moved one screen width to the left and
    // slides back: with a goal of x = 480 and a width of 960 it starts at -480.
    const engine::Vec2 target = m_popup->getPosition();
    m_popup->setPosition(target - engine::Vec2(m_visibleSize.width, 0));
    m_popup->runAction(Tools::leftInAction(target));
}

void LayerBuyBostter::playam() {
    if (m_timeline != nullptr) {
        // Plays once without looping; the repeating action in init provides the repetition.
        m_timeline->gotoFrameAndPlay(1, false);
    }
}

void LayerBuyBostter::stopam() {
    if (m_timeline != nullptr) {
        m_timeline->gotoFrameAndPause(1);
    }
}

// Null is allowed: a sale then goes through without anyone being told.
void LayerBuyBostter::setBuyBostterListener(BuyBostterListener* listener) {
    m_listener = listener;
}

// Needs the popup that init loaded, so call it after create().
void LayerBuyBostter::setBuyItem(_BUY_ITEM_TYPE type) {
    if (!isItem(type)) {
        engine::log("SHOP: no item %d to sell", static_cast<int>(type));
        // Zero counts make buyBostter stop before any coins are taken.
        m_item.firstCount = 0;
        m_item.secondCount = 0;
        return;
    }
    // A copy, so offerMissingLives can change the count and price without altering the shared
    // table. It must be filled before fillOffer, which reads the icon from it.
    m_item = BUY_ITEM_TABLE[static_cast<size_t>(type)];
    const ItemWords& words = kItemWords[static_cast<size_t>(type)];

    auto* stage = part<engine::Node>(m_popup, "Image_block_bg");
    if (auto* picture = part<engine::ui::ImageView>(stage, "Image_life")) {
        picture->loadTexture(m_item.bigImage, engine::ui::TextureResType::PLIST);
    }
    setLanguageText(stage, "Text_name", words.name);
    setLanguageText(part<engine::Node>(m_popup, "Image_info"), "Text_describe", words.describe);

    const Offer first = fillOffer("Button_item1", 1, m_item.firstCount, m_item.firstPrice);
    const Offer second = fillOffer("Button_item2", 2, m_item.secondCount, m_item.secondPrice);
    m_price1 = first.price;
    m_count1 = first.count;
    m_icon1 = first.icon;
    m_coin1 = first.coin;
    m_price2 = second.price;
    m_count2 = second.count;
    m_icon2 = second.icon;
    m_coin2 = second.coin;
    // Each button first shows its coin and price.
    for (engine::Node* hidden :
         {static_cast<engine::Node*>(m_icon1), static_cast<engine::Node*>(m_icon2),
          static_cast<engine::Node*>(m_count1), static_cast<engine::Node*>(m_count2)}) {
        if (hidden != nullptr) {
            // Made transparent rather than invisible, so that the fades in changeItemDisplay can
            // bring them up.
            hidden->setOpacity(0);
        }
    }
    schedule([this](float dt) { changeItemDisplay(dt); }, kDisplayInterval, kDisplayKey);

    // Lives have a single offer, so the second button hides and the first moves halfway between
    // the two: heights of 200 and 100 give 150.
    if (m_item.type == BUY_ITEM_LIFE && first.button != nullptr && second.button != nullptr) {
        second.button->setVisible(false);
        first.button->setPositionY((first.button->getPositionY() + second.button->getPositionY()) /
                                   2);
        // Rewrites the count and price in m_item, so the button's texts have to be set again
        // afterwards.
        offerMissingLives();
        showOffer(first, m_item.firstCount, m_item.firstPrice);
    }
    for (const Offer* offer : {&first, &second}) {
        // A button dimmed because there is nothing to sell gets no animation.
        if (offer->button != nullptr && offer->button->isBright()) {
            offer->button->runAction(Tools::createButtonAction(2, 2));
        }
    }
}

// Sells exactly the lives that are missing, at a price set by their number: three missing reads
// index 2 of the price table. With none missing, or more than the table covers, the offer becomes
// empty and its button is dimmed.
void LayerBuyBostter::offerMissingLives() {
    const int missing = DataCenter::MAX_LIFE - DataCenter::getInstance()->getLifeNum();
    m_item.firstCount = missing;
    if (missing >= 1 && missing <= static_cast<int>(LIFE_PRICE_TABLE.size())) {
        m_item.firstPrice = LIFE_PRICE_TABLE[static_cast<size_t>(missing - 1)];
        return;
    }
    m_item.firstCount = 0;
    m_item.firstPrice = 0;
    // Dimming is only the look; the zero count is what stops a sale in buyBostter.
    if (auto* button = part<engine::ui::Button>(m_popup, "Button_item1")) {
        button->setBright(false);
    }
}

// Returns the offer's parts, any of which may be null when the layout lacks them; the code that
// uses them checks for that.
LayerBuyBostter::Offer LayerBuyBostter::fillOffer(const char* buttonName, int offer, int count,
                                                  int price) {
    Offer parts;
    parts.button = part<engine::ui::Button>(m_popup, buttonName);
    if (parts.button == nullptr) {
        return parts;
    }
    // The handler captures the offer's number, 1 or 2, which is how buyBostter later knows which
    // count and price apply.
    parts.button->addTouchEventListener(
        [this, offer](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            buyButtoncallback(sender, type, offer);
        });
    parts.icon = part<engine::ui::ImageView>(parts.button, "Image_icon");
    if (parts.icon != nullptr) {
        parts.icon->loadTexture(m_item.icon, engine::ui::TextureResType::LOCAL);
    }
    parts.coin = part<engine::ui::ImageView>(parts.button, "Image_coin");
    parts.price = part<engine::ui::Text>(parts.button, "Text_price");
    parts.count = part<engine::ui::Text>(parts.button, "Text_count");
    showOffer(parts, count, price);
    setLanguageText(parts.button, "Text_buynow", "TEXT_BUY_NOW");
    return parts;
}

// A count of 3 at a price of 90 shows as "3X" and "90".
void LayerBuyBostter::showOffer(const Offer& offer, int count, int price) {
    if (offer.price != nullptr) {
        offer.price->setString(engine::format("%d", price));
    }
    if (offer.count != nullptr) {
        offer.count->setString(engine::format("%dX", count));
    }
}

// Fades one set out while the other fades in. When s_showItems is true, the icon and count appear
// and the coin and price go; the flag then flips for the next tick.
void LayerBuyBostter::changeItemDisplay(float) {
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_coin1), static_cast<engine::Node*>(m_coin2),
          static_cast<engine::Node*>(m_price1), static_cast<engine::Node*>(m_price2)}) {
        fade(node, !s_showItems);
    }
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_icon1), static_cast<engine::Node*>(m_icon2),
          static_cast<engine::Node*>(m_count1), static_cast<engine::Node*>(m_count2)}) {
        fade(node, s_showItems);
    }
    s_showItems = !s_showItems;
}

void LayerBuyBostter::buyButtoncallback(engine::Ref*, engine::ui::Widget::TouchEventType type,
                                        int offer) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || m_closing) {
        return;
    }
    m_chosenOffer = offer;
    AudioManager::getInstance()->playEffectClick();
    buyBostter();
}

void LayerBuyBostter::buyBostter() {
    // A sale removes the dialog; it must outlive this handler, which still reports the sale.
    engine::RefPtr<LayerBuyBostter> keepAlive(this);
    // Any number other than 2 counts as the first offer.
    const bool second = m_chosenOffer == 2;
    const int count = second ? m_item.secondCount : m_item.firstCount;
    const int price = second ? m_item.secondPrice : m_item.firstPrice;
    const _BUY_ITEM_TYPE type = m_item.type;
    if (count < 1) {
        engine::log("SHOP: nothing to sell (item %d, count %d)", static_cast<int>(type), count);
        return;
    }
    DataCenter* data = DataCenter::getInstance();
    // The coins are taken before anything is handed over; when there are too few, the dialog stays
    // open and the refusal is shown on the chosen button.
    if (!data->consumeCoin(price)) {
        Refusal::refuse(
            m_popup ? m_popup->getChildByName(second ? "Button_item2" : "Button_item1") : nullptr,
            "TEXT_NOT_ENOUGH_COINS");
        return;
    }
    if (type == BUY_ITEM_LIFE) {
        // Refills all lives whatever the count says, which matches because the count was set to
        // the number missing.
        data->recoverAllLife();
        if (m_listener != nullptr) {
            m_listener->buyBostterSuccess(type);
        }
        removeFromParent();
    } else {
        const BoosterStock& stock = kBoosterStock[static_cast<size_t>(type)];
        (data->*stock.add)(count);
        // The goods are put in the stock first, because the use draws on it. The listener is told
        // and the dialog removed only when the use succeeds; otherwise the bought boosters remain
        // in the stock.
        if ((data->*stock.use)()) {
            if (m_listener != nullptr) {
                m_listener->buyBostterSuccess(type);
            }
            removeFromParent();
        }
    }
    // Both kinds of sale reach this line, and it reads the local copies taken at the top.
    umeng::MobClickCpp::use(kItemWords[static_cast<size_t>(type)].analytics, count,
                            static_cast<double>(price));
}

void LayerBuyBostter::closeButtoncallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED || m_closing || m_popup == nullptr) {
        return;
    }
    // Set before the slide begins, so neither a second close nor a purchase can start while the
    // popup is moving out.
    m_closing = true;
    // The dialog is removed only once the slide has finished, as the sequence runs its steps in
    // turn.
    m_popup->runAction(engine::Sequence::create(
        Tools::rightOutAction(), engine::CallFunc::create([this] { removeFromParent(); })));
}
