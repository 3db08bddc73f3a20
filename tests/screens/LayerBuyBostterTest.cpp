/*
 * Drives the booster and life shop as a player would: it opens the dialog over an empty scene,
 * taps its buttons, and reads back coins, stock, lives, listener calls, reported sales and the
 * stored record. Every test finds the dialog again by its tag in the running scene, so a closed
 * shop shows up as null and a dialog left open has to be removed before the next one is opened.
 * Time moves only when a test steps it, which lets slides, fades and jumps be checked at chosen
 * moments. Whether the offers show prices or items next is a static flag shared by all shops, so
 * it outlives a dialog and the test that opened it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "audio/AudioManager.h"
#include "data/BuyBostterListener.h"
#include "data/DataCenter.h"
#include "engine/audio/RecordingAudioEngine.h"
#include "engine/device/Device.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "game/GameHarness.h"
#include "game/RefusalWatch.h"
#include "screens/LayerBuyBostter.h"
#include "services/RecordingAnalyticsSink.h"
#include "text/BubbleLanguage.h"

namespace {

// Keeps every call in order instead of setting a flag, so comparing with a one-element vector
// catches a sale told twice as well as one not told at all.
class RecordingListener : public BuyBostterListener {
public:
    void buyBostterSuccess(_BUY_ITEM_TYPE type) override { successes.push_back(type); }
    void buyBostterFailed(_BUY_ITEM_TYPE type) override { failures.push_back(type); }
    std::vector<_BUY_ITEM_TYPE> successes;
    std::vector<_BUY_ITEM_TYPE> failures;
};

// The shop as the game opens it: through SceneManager over the running scene.
class LayerBuyBostterTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Language and clock are set before launch(), so the game already starts with them; the
        // English texts expected below depend on it.
        engine::Device::setLanguageOverride("en");
        engine::Device::setClockOverride(kNow);
        launch();
        runScene(engine::Scene::create());
    }
    void TearDown() override {
        // The game is torn down while the overrides still hold, and only then are they cleared.
        // They are set through static calls, so leaving them would carry this language and time
        // into the next test.
        GameTest::TearDown();
        engine::Device::clearClockOverride();
        engine::Device::clearLanguageOverride();
    }

    static constexpr long kNow = 1'700'000'000;

    // Opens the shop and lets it slide in.
    LayerBuyBostter* open(_BUY_ITEM_TYPE type, BuyBostterListener* listener = nullptr) {
        // The 0.6 s is longer than the slide, so the popup is at rest when a test taps it. Tests
        // that follow a timeline must count it as time already spent in the shop; those that need
        // the first frames call showBostter themselves.
        SceneManager::getInstance()->showBostter(listener, type);
        stepSeconds(0.6f);
        return shop();
    }
    LayerBuyBostter* shop() const {
        // Null once the dialog has left the scene, which is how the tests tell that it has closed.
        return dynamic_cast<LayerBuyBostter*>(runningScene()->getChildByTag(LayerBuyBostter::kTag));
    }
    engine::Node* part(const std::string& path) const {
        // An empty path gives the popup itself, which the sliding tests use to follow its
        // position. A missing part fails the test here but null is still returned, so a caller
        // that dereferences the result needs its own check.
        engine::Node* node = findNode(shop(), "BuyItemLayer/Panel_root/Panel_popup/" + path);
        EXPECT_NE(node, nullptr) << path;
        return node;
    }
    std::string text(const std::string& path) const {
        // The cast gives null both for a missing node and for one that is not a text, so either
        // shows up as a readable mismatch instead of a crash.
        auto* label = dynamic_cast<engine::ui::Text*>(part(path));
        return label != nullptr ? label->getString() : "<no text>";
    }
    void press(const std::string& path) {
        engine::Node* node = part(path);
        // A fatal check leaves only this helper; the calling test runs on after it.
        ASSERT_NE(node, nullptr);
        const engine::Size size = node->getContentSize();
        // The centre is converted at the moment of the tap, so the touch lands on the button even
        // while the popup is sliding.
        tap(node->convertToWorldSpace({size.width / 2, size.height / 2}));
    }
    // The balance as a stored record would hold it, everything else left as it is.
    static void setCoins(unsigned long coins) {
        DataCenter* data = DataCenter::getInstance();
        std::string record = data->buildSaveRecord();
        // Swaps only the text from the key up to the next comma: with 30 coins the 12 characters
        // "coinNum":30 become "coinNum":9 for a balance of 9. This needs a comma after the value;
        // were coinNum the last field of the record, the replacement would run to the end and cut
        // off what closes it.
        const size_t at = record.find("\"coinNum\":");
        record.replace(at, record.find(',', at) - at, "\"coinNum\":" + std::to_string(coins));
        engine::KeyValueStore::getInstance().setStringForKey("BUBBLE_DATA", record);
        // Writing the store alone leaves the balance in memory as it was; loading takes the edited
        // record in, and the check after it proves that it was understood.
        data->loadData();
        ASSERT_EQ(data->getCoinNum(), coins);
    }
    std::vector<std::string> uses() {
        // Keeps the order of the calls, which the booster test relies on to see the use before the
        // sale.
        std::vector<std::string> found;
        for (const auto& call : analytics().calls()) {
            if (call.call == "use") {
                found.push_back(call.argsJson);
            }
        }
        return found;
    }
};

TEST_F(LayerBuyBostterTest, EachItemShowsItsPictureWordsAndBothOffers) {
    struct Case {
        _BUY_ITEM_TYPE type;
        const char* name;
        const char* describe;
    };
    const Case cases[] = {
        {BUY_ITEM_RAINBOW, "TEXT_BUY_RAINBOW", "TEXT_BUY_RAINBOW_DESCRIB"},
        {BUY_ITEM_BUBBLE_BOX, "TEXT_BUY_BUBBLEBOX", "TEXT_BUY_BUBBLEBOX_DESCRIB"},
        {BUY_ITEM_EXCHANGE3, "TEXT_BUY_3EXCHANGE", "TEXT_BUY_3EXCHANGE_DESCRIB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerBuyBostter* dialog = open(c.type);
        ASSERT_NE(dialog, nullptr);
        // The table is indexed by the enum value, so its rows must stay in the order of
        // _BUY_ITEM_TYPE.
        const BUY_ITEM& row = BUY_ITEM_TABLE[c.type];
        EXPECT_EQ(dialog->getBuyItem().type, c.type);
        EXPECT_EQ(text("Image_top/Text_title"), "Buy Boosters");
        EXPECT_EQ(text("Image_block_bg/Text_name"), BubbleLanguage::textFor(c.name, 0));
        EXPECT_EQ(text("Image_info/Text_describe"), BubbleLanguage::textFor(c.describe, 0));
        auto* picture = dynamic_cast<engine::ui::ImageView*>(part("Image_block_bg/Image_life"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->getTextureName(), row.bigImage);
        EXPECT_TRUE(picture->hasTexture());
        // Expected counts and prices come from the table itself, so this checks that the dialog
        // shows what the table says. The buying tests hold some of the numbers as literals and
        // would notice a changed table.
        const int counts[] = {row.firstCount, row.secondCount};
        const int prices[] = {row.firstPrice, row.secondPrice};
        for (int i = 0; i < 2; ++i) {
            const std::string button = "Button_item" + std::to_string(i + 1);
            EXPECT_TRUE(part(button)->isVisible());
            EXPECT_EQ(text(button + "/Text_price"), std::to_string(prices[i]));
            EXPECT_EQ(text(button + "/Text_count"), std::to_string(counts[i]) + "X");
            EXPECT_EQ(text(button + "/Text_buynow"), "Buy Now");
            auto* icon = dynamic_cast<engine::ui::ImageView*>(part(button + "/Image_icon"));
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->getTextureName(), row.icon);
            // The name alone would match even if no image had been loaded for it.
            EXPECT_TRUE(icon->hasTexture());
            // The price shows first, the item waits unseen.
            EXPECT_EQ(part(button + "/Image_coin")->getOpacity(), 255);
            EXPECT_EQ(part(button + "/Text_price")->getOpacity(), 255);
            EXPECT_EQ(icon->getOpacity(), 0);
            EXPECT_EQ(part(button + "/Text_count")->getOpacity(), 0);
        }
        // Removed by hand, since shop() looks up by tag and must find the next item's dialog, not
        // this one.
        dialog->removeFromParent();
    }
}

// The big pictures and the icon files the table names exist at the sizes the dialog has room
// for, the greyed-out icons too, and the sprites the tutorial hints show.
TEST_F(LayerBuyBostterTest, ItemPicturesAndIconsExist) {
    auto& frames = engine::SpriteFrameCache::getInstance();
    // Big pictures are looked up by frame name, so their sheet has to be in the cache first; the
    // small icons further down are loaded as files of their own.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("imgs/Booster.plist"));
    for (const BUY_ITEM& row : BUY_ITEM_TABLE) {
        SCOPED_TRACE(row.bigImage);
        engine::SpriteFrame* big = frames.getSpriteFrameByName(row.bigImage);
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(big->getOriginalSize(), engine::Size(200, 200));
        for (const char* file : {row.icon, row.greyIcon}) {
            auto* icon = engine::ui::ImageView::create(file);
            ASSERT_TRUE(icon->hasTexture()) << file;
            EXPECT_EQ(icon->getContentSize(), engine::Size(64, 64)) << file;
        }
    }
    for (const char* frame : {"Treasure_Chest.png", "Exchange_3.png"}) {
        ASSERT_NE(frames.getSpriteFrameByName(frame), nullptr) << frame;
    }
}

TEST_F(LayerBuyBostterTest, LifeShopSellsTheMissingLivesFromOneCentredButton) {
    struct Case {
        int lives;
        const char* price;
        const char* count;
    };
    // Each missing life costs 2 coins: with 2 lives left 3 are missing, so the button offers 3X
    // for 6.
    const Case cases[] = {
        {4, "2", "1X"}, {3, "4", "2X"}, {2, "6", "3X"}, {1, "8", "4X"}, {0, "10", "5X"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        DataCenter* data = DataCenter::getInstance();
        // Starting from full makes each case independent of the one before. For 2 lives the loop
        // runs with i = 2, 3 and 4 and takes three away.
        data->recoverAllLife();
        for (int i = c.lives; i < 5; ++i) {
            ASSERT_TRUE(data->consumeOneLife());
        }
        // The layout's own places of the two buttons, before the life shop moves the first.
        LayerBuyBostter* plain = LayerBuyBostter::create();
        // This dialog is never added to the scene, so shop() cannot find it; it only lends the
        // positions from the layout.
        engine::Node* popup = findNode(plain, "BuyItemLayer/Panel_root/Panel_popup");
        const float middle = (popup->getChildByName("Button_item1")->getPositionY() +
                              popup->getChildByName("Button_item2")->getPositionY()) /
                             2;

        open(BUY_ITEM_LIFE);
        EXPECT_FALSE(part("Button_item2")->isVisible());
        EXPECT_TRUE(part("Button_item1")->isVisible());
        EXPECT_FLOAT_EQ(part("Button_item1")->getPositionY(), middle);
        EXPECT_EQ(text("Button_item1/Text_price"), c.price);
        EXPECT_EQ(text("Button_item1/Text_count"), c.count);
        EXPECT_EQ(text("Image_block_bg/Text_name"), "Heart");
        EXPECT_EQ(text("Image_info/Text_describe"), "Make Hearts Full");
        shop()->removeFromParent();
    }
}

TEST_F(LayerBuyBostterTest, BuyingLivesTakesThePriceRefillsAndCloses) {
    DataCenter* data = DataCenter::getInstance();
    // Three lost levels take the 5 lives down to 2, so the refill sells 3 lives for 6 of the 30
    // starting coins.
    for (int i = 0; i < 3; ++i) {
        data->lostLevel(1);
    }
    ASSERT_EQ(data->getLifeNum(), 2);
    RecordingListener listener;
    open(BUY_ITEM_LIFE, &listener);
    // Cleared after the opening, so that only what the purchase reports is compared.
    analytics().clear();
    press("Button_item1");
    EXPECT_EQ(data->getCoinNum(), 30u - 6u);
    EXPECT_EQ(data->getLifeNum(), 5);
    // Gone without any time being stepped after the tap: a sale closes the dialog at once, while
    // the close button slides it out.
    EXPECT_EQ(shop(), nullptr);
    EXPECT_EQ(listener.successes, std::vector<_BUY_ITEM_TYPE>{BUY_ITEM_LIFE});
    EXPECT_EQ(uses(),
              std::vector<std::string>{"{\"item\":\"BUY_LIFE\",\"amount\":3,\"price\":6.0}"});

    // Opened from the map's life button there is nobody to tell; the sale still happens.
    data->lostLevel(1);
    // No listener is passed here, so the sale has to work with null. One life is missing, which
    // costs 2 of the remaining 24 coins.
    open(BUY_ITEM_LIFE);
    press("Button_item1");
    EXPECT_EQ(data->getCoinNum(), 24u - 2u);
    EXPECT_EQ(data->getLifeNum(), 5);
    EXPECT_EQ(shop(), nullptr);
}

// With every life in place there is nothing to sell: the offer is dimmed and costs nothing.
TEST_F(LayerBuyBostterTest, LifeShopAtFullLivesSellsNothing) {
    RecordingListener listener;
    open(BUY_ITEM_LIFE, &listener);
    auto* button = dynamic_cast<engine::ui::Button*>(part("Button_item1"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isBright());
    EXPECT_EQ(text("Button_item1/Text_count"), "0X");
    // Taken after the shop has opened, so the comparison covers the press alone. It shows whether
    // the stored content changed, not whether the same content was written again.
    const std::string saved =
        engine::KeyValueStore::getInstance().getStringForKey("BUBBLE_DATA", "");
    analytics().clear();
    press("Button_item1");
    EXPECT_EQ(DataCenter::getInstance()->getCoinNum(), 30u);
    EXPECT_EQ(engine::KeyValueStore::getInstance().getStringForKey("BUBBLE_DATA", ""), saved);
    EXPECT_NE(shop(), nullptr);
    EXPECT_TRUE(listener.successes.empty());
    EXPECT_TRUE(uses().empty());
}

// A bought booster is added, one unit is used at once, the opener hears of it, the dialog goes,
// and the sale is reported after the use.
TEST_F(LayerBuyBostterTest, BuyingABoosterStocksUsesOneTellsTheListenerAndCloses) {
    struct Case {
        _BUY_ITEM_TYPE type;
        int offer;
        unsigned long coins;
        // A pointer to the getter lets one loop read a different stock counter for each booster.
        int (DataCenter::*count)() const;
        const char* use;
        const char* sale;
    };
    // The rainbow case holds exactly its price, 15 coins, and must still go through, leaving 0.
    // The others keep change: 12 - 10 = 2 and 40 - 15 = 25.
    const Case cases[] = {
        {BUY_ITEM_RAINBOW, 2, 15, &DataCenter::getRainbowBallCount, "USE_RAINBOW",
         "{\"item\":\"BUY_RAINBOW\",\"amount\":10,\"price\":15.0}"},
        {BUY_ITEM_BUBBLE_BOX, 1, 12, &DataCenter::getAddBubbleCount, "USE_ADDBUBBLE",
         "{\"item\":\"BUY_BUBBLE\",\"amount\":5,\"price\":10.0}"},
        {BUY_ITEM_EXCHANGE3, 2, 40, &DataCenter::getExchange3Count, "USE_3EXCHANGE",
         "{\"item\":\"BUY_EXCHANGE3\",\"amount\":10,\"price\":15.0}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        setCoins(c.coins);
        // Fetched anew in each case because the end of the loop resets the data centre; a pointer
        // kept from the case before must not be used.
        DataCenter* data = DataCenter::getInstance();
        const int before = (data->*c.count)();
        const BUY_ITEM& row = BUY_ITEM_TABLE[c.type];
        const int bought = c.offer == 2 ? row.secondCount : row.firstCount;
        const int price = c.offer == 2 ? row.secondPrice : row.firstPrice;
        RecordingListener listener;
        open(c.type, &listener);
        analytics().clear();
        press("Button_item" + std::to_string(c.offer));
        EXPECT_EQ(data->getCoinNum(), c.coins - static_cast<unsigned long>(price));
        // The stock grows by the units bought less the one used at once: an offer of 10 adds 9.
        EXPECT_EQ((data->*c.count)(), before + bought - 1);
        EXPECT_EQ(listener.successes, std::vector<_BUY_ITEM_TYPE>{c.type});
        EXPECT_TRUE(listener.failures.empty());
        EXPECT_EQ(shop(), nullptr);
        // Fatal, because the two lines below index the list and would read past its end if a
        // report were missing.
        ASSERT_EQ(uses().size(), 2u);
        EXPECT_EQ(uses()[0],
                  std::string("{\"item\":\"") + c.use + "\",\"amount\":1,\"price\":0.0}");
        EXPECT_EQ(uses()[1], c.sale);
        // Saved at once: a restart finds the coins and the stock.
        DataCenter::resetForTests();
        // The fresh instance knows only what the store holds, so the checks below fail if the
        // purchase changed memory without saving.
        DataCenter::getInstance()->loadData();
        EXPECT_EQ(DataCenter::getInstance()->getCoinNum(),
                  c.coins - static_cast<unsigned long>(price));
        EXPECT_EQ((DataCenter::getInstance()->*c.count)(), before + bought - 1);
    }
}

// Too few coins: nothing changes, not even the save, and the dialog stays open; the offer
// shakes and says why.
TEST_F(LayerBuyBostterTest, TooFewCoinsBuyNothing) {
    AudioManager::getInstance()->loadMusic();
    struct Case {
        _BUY_ITEM_TYPE type;
        int offer;
        unsigned long coins;
    };
    // The life case is one coin short: three lives are missing, which costs 6, and there are 5
    // coins. The case with 0 coins covers an empty balance, where an unsigned subtraction would
    // wrap to a huge number.
    const Case cases[] = {{BUY_ITEM_RAINBOW, 1, 9},
                          {BUY_ITEM_BUBBLE_BOX, 2, 14},
                          {BUY_ITEM_EXCHANGE3, 1, 0},
                          {BUY_ITEM_LIFE, 1, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        setCoins(c.coins);
        DataCenter* data = DataCenter::getInstance();
        // Lives have to be missing first, since at full lives the shop has nothing to sell and
        // there would be no price to fall short of.
        if (c.type == BUY_ITEM_LIFE) {
            data->lostLevel(1);
            data->lostLevel(1);
            data->lostLevel(1);
        }
        RecordingListener listener;
        open(c.type, &listener);
        // Read after the coins, the lives and the opening are settled, so any difference later
        // comes from the refused press.
        const std::string saved =
            engine::KeyValueStore::getInstance().getStringForKey("BUBBLE_DATA", "");
        analytics().clear();
        const std::string button = "Button_item" + std::to_string(c.offer);
        // Made before the press and asked after it, so it spans the moment of the refusal. It is
        // handed the fixture's stepSeconds because it has to let time pass while it checks.
        RefusalWatch watch(part(button), audio());
        press(button);
        watch.expectRefused("Not enough coins", [this](float s) { stepSeconds(s); });
        EXPECT_EQ(engine::KeyValueStore::getInstance().getStringForKey("BUBBLE_DATA", ""), saved);
        EXPECT_EQ(data->getCoinNum(), c.coins);
        EXPECT_TRUE(listener.successes.empty());
        EXPECT_TRUE(uses().empty());
        ASSERT_NE(shop(), nullptr);
        // A refusal leaves the dialog open, so it is taken away here before the next case opens
        // its own.
        shop()->removeFromParent();
        data->recoverAllLife();
    }
}

// The refusal speaks the player's language in its font, on either offer clear of the other
// offer and the plates.
TEST_F(LayerBuyBostterTest, TooFewCoinsAreSaidInThePlayersLanguage) {
    const std::pair<const char*, const char*> cases[] = {{"zh", "金币不够"},
                                                         {"zh-Hant", "金幣不夠"},
                                                         {"ko", "코인이 부족해요"},
                                                         {"ja", "コインが足りません"}};
    for (const auto& [language, said] : cases) {
        for (const char* offer : {"Button_item1", "Button_item2"}) {
            SCOPED_TRACE(std::string(language) + " " + offer);
            // The language changes before the data centre is reset and the shop is built, so
            // everything made from here on speaks it.
            engine::Device::setLanguageOverride(language);
            DataCenter::resetForTests();
            // 3 coins are too few for either rainbow offer, so both buttons must refuse.
            setCoins(3);
            open(BUY_ITEM_RAINBOW);
            press(offer);
            // The message is a child of the scene and not of the dialog, so part() would not find
            // it.
            auto* label =
                dynamic_cast<engine::ui::Text*>(runningScene()->getChildByName("Text_refusal"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), said);
            EXPECT_EQ(label->getFontName(), BubbleLanguage::getLanguageFontFile());
            EXPECT_GT(label->getContentSize().width, 0.0f) << "the font draws nothing";
            expectSaidInSight(part(offer));
            shop()->removeFromParent();
        }
    }
}

TEST_F(LayerBuyBostterTest, CloseSlidesOutAndTellsTheListenerNothing) {
    RecordingListener listener;
    open(BUY_ITEM_RAINBOW, &listener);
    // The popup is kept from before the close so that its way out can be measured; the pointer is
    // good only while the dialog exists, hence the fatal check before each later use.
    engine::Node* popup = part("");
    const float home = popup->getPositionX();
    press("Button_close");
    // The slide out is sampled on its way: at about 0.2 s the shop is still there and its offers
    // are dead, at about 0.35 s the popup is over 100 to the right, and at about 0.5 s the dialog
    // has gone.
    stepSeconds(0.2f);
    ASSERT_NE(shop(), nullptr);
    // Offers pressed while it leaves sell nothing.
    press("Button_item1");
    EXPECT_EQ(DataCenter::getInstance()->getCoinNum(), 30u);
    stepSeconds(0.15f);
    ASSERT_NE(shop(), nullptr);
    EXPECT_GT(popup->getPositionX(), home + 100);
    stepSeconds(0.15f);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_TRUE(listener.successes.empty());
    EXPECT_TRUE(listener.failures.empty());
    EXPECT_EQ(DataCenter::getInstance()->getRainbowBallCount(), 5);
}

TEST_F(LayerBuyBostterTest, SlidesInFromTheLeftAndHoldsEveryTouchBelow) {
    auto* below = engine::ui::Panel::create();
    below->setContentSize({640, 1136});
    below->setTouchEnabled(true);
    int touched = 0;
    // Counts events of every type, so even a lone touch-down that leaked through would show.
    below->addTouchEventListener(
        [&touched](engine::Ref*, engine::ui::Widget::TouchEventType) { ++touched; });
    runningScene()->addChild(below);
    SceneManager::getInstance()->showBostter(nullptr, BUY_ITEM_RAINBOW);
    // One frame only, without open(), whose 0.6 s would already have finished the slide.
    step(1);
    engine::Node* popup = part("");
    EXPECT_LT(popup->getPositionX(), 0.0f);
    stepSeconds(0.5f);
    EXPECT_NEAR(popup->getPositionX(), 40.0f, 0.5f);
    // With the same order as the panel below, the shop lies on top only because it was added
    // later.
    EXPECT_EQ(shop()->getLocalZOrder(), 0);
    tap({320, 40});
    tap({20, 1100});
    EXPECT_EQ(touched, 0);
}

// The offers swap their price for what they sell every 4 s, fading for 1 s; the next shop goes
// on from where the last one stopped.
TEST_F(LayerBuyBostterTest, PriceAndItemAlternateAndCarryOverToTheNextShop) {
    // Samples the shown parts on one button and the hidden ones on the other, so both offers have
    // to swap together. Exact 0 and 255 mean that a fade still under way counts as neither state.
    auto showsItems = [this] {
        return part("Button_item2/Image_icon")->getOpacity() == 255 &&
               part("Button_item2/Text_count")->getOpacity() == 255 &&
               part("Button_item1/Image_coin")->getOpacity() == 0 &&
               part("Button_item1/Text_price")->getOpacity() == 0;
    };
    auto showsPrices = [this] {
        return part("Button_item2/Image_icon")->getOpacity() == 0 &&
               part("Button_item1/Text_count")->getOpacity() == 0 &&
               part("Button_item2/Image_coin")->getOpacity() == 255 &&
               part("Button_item2/Text_price")->getOpacity() == 255;
    };
    // Start from the price half: a shop of its own turns the flag over if it is not.
    if (LayerBuyBostter::isItemDisplayNext()) {
        SceneManager::getInstance()->showBostter(nullptr, BUY_ITEM_RAINBOW);
        // Just past the swap at 4 s, which uses up the waiting item half and sets the flag back to
        // false.
        stepSeconds(4.1f);
        shop()->removeFromParent();
    }
    ASSERT_FALSE(LayerBuyBostter::isItemDisplayNext());

    // The first shop's step brings the prices back, which they already are.
    SceneManager::getInstance()->showBostter(nullptr, BUY_ITEM_BUBBLE_BOX);
    step(1);
    EXPECT_TRUE(showsPrices());
    // Half way through what would be a fade: the step at 4 s has run, but going from prices to
    // prices changes nothing on screen. Only the flag turns over.
    stepSeconds(4.5f);
    EXPECT_TRUE(showsPrices());
    EXPECT_TRUE(LayerBuyBostter::isItemDisplayNext());
    shop()->removeFromParent();

    // The next shop's first step shows the items: it goes on from the flag the first one left.
    SceneManager::getInstance()->showBostter(nullptr, BUY_ITEM_EXCHANGE3);
    step(1);
    EXPECT_TRUE(showsPrices());
    stepSeconds(4.5f);
    // Half way through the fade.
    EXPECT_NEAR(part("Button_item1/Image_icon")->getOpacity(), 128, 8);
    EXPECT_NEAR(part("Button_item1/Text_price")->getOpacity(), 128, 8);
    stepSeconds(0.6f);
    EXPECT_TRUE(showsItems());
    EXPECT_FALSE(LayerBuyBostter::isItemDisplayNext());
    // About 9.1 s after opening: the second swap started at 8 s and its fade ended at 9 s.
    stepSeconds(4.0f);
    EXPECT_TRUE(showsPrices());
}

// The picture's little jump plays for 1 s out of every 4 s and rests on frame 1 between.
TEST_F(LayerBuyBostterTest, PictureJumpsOnceEveryFourSeconds) {
    // Opening already takes 0.6 s, so the checks fall at about 2.6, 3.25, 4.25 and 7.25 s: at
    // rest, jumping, at rest, jumping again one period of 4 s later.
    open(BUY_ITEM_RAINBOW);
    engine::Node* picture = part("Image_block_bg/Image_life");
    // A copy of the position within the parent, so the popup's own movement does not disturb the
    // comparison.
    const engine::Vec2 rest = picture->getPosition();
    stepSeconds(2.0f);
    EXPECT_EQ(picture->getPosition(), rest);
    stepSeconds(0.65f);  // 3.25 s after opening
    EXPECT_GT(picture->getPositionY(), rest.y + 5);
    stepSeconds(1.0f);
    EXPECT_EQ(picture->getPosition(), rest);
    stepSeconds(3.0f);  // 7.25 s
    EXPECT_GT(picture->getPositionY(), rest.y + 5);
}

}  // namespace
