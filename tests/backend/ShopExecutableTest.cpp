// The booster shop through the real executable, opened where a player meets it: the rainbow
// booster in level 9 with none in stock, and the map's life panel. The save the run leaves
// holds the coins paid and what they bought.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <string>

#include "ExecutableFixture.h"

namespace {

namespace fs = std::filesystem;

class ShopExecutableTest : public blackbox::ExecutableFixture {
protected:
    // The player's record in the data folder's store before the run.
    void storeSave(const std::string& record) { storeKey("BUBBLE_DATA", record); }
};

TEST_F(ShopExecutableTest, BuysARainbowBoosterInPlayAndTheSaveKeepsIt) {
    storeSave(R"({"currentLevel":12,"coinNum":25,"lifeNum":5,"lastRecoverIndex":-1,)"
              R"("lastGetLifeTime":0,"musicOn":1,"effectOn":1,"playTimes":8,)"
              R"("bAddBubbleCount":2,"bThreeExchangeCount":1,"bColorfulCount":0,"levels":[]})");
    // The level is ready for a shot after its start banner; the shop slides in for 0.48 s.
    std::ofstream(dir_ / "buy.txt") << "40 tap @Button_colorfull\n"
                                    << "80 tap @BuyItemLayer/Button_item2\n";
    const blackbox::Outcome o = run({"--headless", "--level", "9", "--input", "buy.txt", "--frames",
                                     "100", "--dump", "79:shop.json", "--dump", "95:after.json"});
    ASSERT_EQ(o.exitCode, 0) << o.err;

    // The shop was open on the rainbow bubble, the second offer at its price ...
    const rapidjson::Document open = dump("shop.json");
    const rapidjson::Value* shop = findIn(open, "BuyItemLayer");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(field(findIn(*shop, "Image_life"), "frame"), "Bubble_Rainbow_big.png");
    EXPECT_EQ(field(findIn(*findIn(*shop, "Button_item2"), "Text_price"), "text"), "15");
    // ... and is gone after the sale.
    EXPECT_EQ(findIn(dump("after.json"), "BuyItemLayer"), nullptr);

    // 15 coins for 10 rainbow bubbles, one of them in the cannon already.
    const rapidjson::Document doc = save();
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["coinNum"].GetInt(), 10);
    EXPECT_EQ(doc["bColorfulCount"].GetInt(), 9);
    EXPECT_EQ(doc["bAddBubbleCount"].GetInt(), 2);
    EXPECT_EQ(doc["bThreeExchangeCount"].GetInt(), 1);
    const std::string analytics = blackbox::slurp(dir_ / "data" / "analytics.jsonl");
    EXPECT_NE(analytics.find("\"item\":\"USE_RAINBOW\""), std::string::npos) << analytics;
    EXPECT_NE(analytics.find("\"item\":\"BUY_RAINBOW\",\"amount\":10,\"price\":15"),
              std::string::npos)
        << analytics;
}

// The map's life panel opens the shop on lives: with two lives left it sells three for 6 coins.
TEST_F(ShopExecutableTest, BuysLivesFromTheMapsLifePanel) {
    // A life clock in the future gives nothing back during the run.
    storeSave(R"({"currentLevel":12,"coinNum":25,"lifeNum":2,"lastRecoverIndex":1,)"
              R"("lastGetLifeTime":4000000000,"musicOn":1,"effectOn":1,"playTimes":8,)"
              R"("bAddBubbleCount":2,"bThreeExchangeCount":1,"bColorfulCount":3,"levels":[]})");
    std::ofstream(dir_ / "buy.txt") << "30 tap @Button_play\n"
                                    << "120 tap @Panel_life\n"
                                    << "200 tap @BuyItemLayer/Button_item1\n";
    const blackbox::Outcome o =
        run({"--headless", "--input", "buy.txt", "--frames", "220", "--dump", "199:shop.json"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const rapidjson::Document open = dump("shop.json");
    const rapidjson::Value* shop = findIn(open, "BuyItemLayer");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(field(findIn(*findIn(*shop, "Button_item1"), "Text_price"), "text"), "6");
    EXPECT_EQ(field(findIn(*findIn(*shop, "Button_item1"), "Text_count"), "text"), "3X");

    const rapidjson::Document doc = save();
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["coinNum"].GetInt(), 19);
    EXPECT_EQ(doc["lifeNum"].GetInt(), 5);
    EXPECT_EQ(doc["lastRecoverIndex"].GetInt(), -1);
    EXPECT_EQ(doc["bColorfulCount"].GetInt(), 3);
    EXPECT_NE(blackbox::slurp(dir_ / "data" / "analytics.jsonl")
                  .find("\"item\":\"BUY_LIFE\",\"amount\":3,\"price\":6"),
              std::string::npos);
}

// Too few coins: the offer is pressed, nothing is sold, and the save is the one before the run
// apart from the level's start.
TEST_F(ShopExecutableTest, TooFewCoinsLeaveTheSaveAsItWas) {
    storeSave(R"({"currentLevel":12,"coinNum":9,"lifeNum":5,"lastRecoverIndex":-1,)"
              R"("lastGetLifeTime":0,"musicOn":1,"effectOn":1,"playTimes":8,)"
              R"("bAddBubbleCount":2,"bThreeExchangeCount":1,"bColorfulCount":0,"levels":[]})");
    std::ofstream(dir_ / "buy.txt") << "40 tap @Button_colorfull\n"
                                    << "80 tap @BuyItemLayer/Button_item1\n";
    const blackbox::Outcome o = run({"--headless", "--level", "9", "--input", "buy.txt", "--frames",
                                     "200", "--dump", "190:after.json"});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(findIn(dump("after.json"), "BuyItemLayer"), nullptr);
    const rapidjson::Document doc = save();
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc["coinNum"].GetInt(), 9);
    EXPECT_EQ(doc["bColorfulCount"].GetInt(), 0);
    EXPECT_EQ(blackbox::slurp(dir_ / "data" / "analytics.jsonl").find("BUY_"), std::string::npos);
}

}  // namespace
