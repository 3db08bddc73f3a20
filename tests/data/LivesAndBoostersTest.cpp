/*
 * Checks how DataCenter gives lives back as time passes, and how lives, coins and booster stocks
 * are spent, saved and loaded. A test either plays on from the first launch state or loads a
 * crafted JSON save through restartWith, moves the overridden clock, then compares the getters and
 * the saved text. No tick runs in between, so recovery has to be worked out from the stored life
 * clock when the state is read. Five lives are full, and the recovery periods grow from one life
 * to the next, adding up to 28200 seconds for all five.
 */
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "data/BuyBostterListener.h"

namespace {

class LivesAndBoostersTest : public DataFixture {
protected:
    // Takes an absolute time, not a step from the current one, so a test can also move the clock
    // backwards.
    static void at(long seconds) { engine::Device::setClockOverride(seconds); }
    // An opener in place of the app's that notes each opening: the item, and whether a
    // listener came with it.
    static DataCenter::ShopOpener noteInto(std::vector<std::string>& opened) {
        // The vector is captured by reference, so the opener must be removed with
        // setShopOpener({}) before that vector goes out of scope.
        return [&opened](BuyBostterListener* listener, _BUY_ITEM_TYPE item) {
            opened.push_back(std::to_string(static_cast<int>(item)) + (listener ? " set" : " none"));
        };
    }
};

TEST_F(LivesAndBoostersTest, OneLifeComesBackOnlyAfterMoreThanItsPeriod) {
    ASSERT_TRUE(data()->consumeOneLife());
    EXPECT_EQ(data()->getLastGetLifeTime(), kNow);
    EXPECT_EQ(data()->getRecoverTime(), 1200);
    at(kNow + 1200);
    EXPECT_EQ(data()->getLifeNum(), 4);
    EXPECT_EQ(data()->getRecoverTime(), 0);  // spent to the second, yet not passed
    at(kNow + 1201);
    EXPECT_EQ(data()->getLifeNum(), 5);
    // Reaching full lives puts the index back to -1, so the next loss starts again with the
    // shortest period.
    EXPECT_EQ(data()->getLastRecoverIndex(), -1);
    EXPECT_EQ(data()->getRecoverTime(), 0);
    EXPECT_NE(saved().find("\"lifeNum\":5,\"lastRecoverIndex\":-1"), std::string::npos);
}

TEST_F(LivesAndBoostersTest, TwoLivesComeBackAfterGrowingPeriodsCountedOnFromTheFirst) {
    ASSERT_TRUE(data()->consumeOneLife());
    ASSERT_TRUE(data()->consumeOneLife());
    EXPECT_EQ(data()->getLastGetLifeTime(), kNow);  // the second loss leaves the clock alone
    struct Step {
        long after;
        int lives;
        int index;
    };
    // The second period lasts 1800 seconds and runs from the end of the first, not from the moment
    // of reading: 1200 + 1800 = 3000, so the fifth life arrives at 3001. The index is 0 while only
    // the first period is used up, and -1 again once lives are full.
    const Step steps[] = {{1200, 3, -1}, {1201, 4, 0}, {3000, 4, 0}, {3001, 5, -1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.after);
        at(kNow + s.after);
        EXPECT_EQ(data()->getLifeNum(), s.lives);
        EXPECT_EQ(data()->getLastRecoverIndex(), s.index);
    }
}

TEST_F(LivesAndBoostersTest, LongAbsenceRestoresEveryLifeThatFits) {
    DataCenter* dc = restartWith("{\"lifeNum\":0,\"lastRecoverIndex\":-1,\"lastGetLifeTime\":" +
                                 std::to_string(kNow - 30000) + "}");
    EXPECT_EQ(dc->getLifeNum(), 5);
    EXPECT_EQ(dc->getLastRecoverIndex(), -1);
    // The clock moves on by the periods used up, not to the present: of the 30000 seconds away,
    // 28200 are spent and 1800 remain uncounted.
    EXPECT_EQ(dc->getLastGetLifeTime(), kNow - 30000 + 28200);

    dc = restartWith("{\"lifeNum\":0,\"lastRecoverIndex\":-1,\"lastGetLifeTime\":" +
                     std::to_string(kNow - 28200) + "}");
    EXPECT_EQ(dc->getLifeNum(), 4);  // the last period needs one more second
    // The index counts from zero, so 3 means that four periods have been used.
    EXPECT_EQ(dc->getLastRecoverIndex(), 3);
}

TEST_F(LivesAndBoostersTest, ClockInTheFutureRecoversNothingUntilPassed) {
    DataCenter* dc = restartWith("{\"lifeNum\":2,\"lastRecoverIndex\":-1,\"lastGetLifeTime\":" +
                                 std::to_string(kNow + 5000) + "}");
    // Kept to show that reading the lives before the clock is reached writes nothing to the save.
    const std::string before = saved();
    EXPECT_EQ(dc->getLifeNum(), 2);
    // The 5000 seconds until the stored clock plus the first period of 1200.
    EXPECT_EQ(dc->getRecoverTime(), 6200);
    EXPECT_EQ(saved(), before);
    at(kNow + 5000 + 1201);
    EXPECT_EQ(dc->getLifeNum(), 3);
}

TEST_F(LivesAndBoostersTest, ClockNearTheEndOfThirtyTwoBitsDoesNotOverflow) {
    // This is 647 seconds below the largest signed 32-bit value, so adding even the first period
    // of 1200 would overflow an int.
    at(2147483000L);
    DataCenter* dc =
        restartWith("{\"lifeNum\":0,\"lastRecoverIndex\":-1,\"lastGetLifeTime\":2147483000}");
    at(2147483000L + 30000);
    EXPECT_EQ(dc->getLifeNum(), 5);
}

// After January 2038 the clock no longer fits 32 bits; a lost life must still take its time.
TEST_F(LivesAndBoostersTest, LifeClockPastThirtyTwoBitsIsKeptAndSavedWhole) {
    const long long later = 2147483647LL + 1000;
    at(static_cast<long>(later));
    ASSERT_TRUE(data()->consumeOneLife());
    EXPECT_EQ(data()->getLastGetLifeTime(), later);
    // The comma after the number makes the match cover its last digit, so a longer number would
    // not pass.
    EXPECT_NE(saved().find("\"lastGetLifeTime\":" + std::to_string(later) + ","),
              std::string::npos);
    // The restart makes the checks below depend on the clock as read back from the save, not on
    // the value still in memory.
    DataCenter* dc = restart();
    at(static_cast<long>(later + 1200));
    EXPECT_EQ(dc->getLifeNum(), 4);
    EXPECT_EQ(dc->getRecoverTime(), 0);
    at(static_cast<long>(later + 1201));
    EXPECT_EQ(dc->getLifeNum(), 5);

    // Going back to the earlier time shows that a full recovery stamps the present moment,
    // whatever the clock held before.
    at(static_cast<long>(later));
    dc->recoverAllLife();
    EXPECT_EQ(restart()->getLastGetLifeTime(), later);
}

// A crafted clock at the ends of 64 bits would overflow the recovery's arithmetic, and one far
// ahead would keep the lives at 0 for ages: such a clock is taken as now, and the lives come
// back a period later as after any loss. A clock within a day ahead stays (see above).
TEST_F(LivesAndBoostersTest, ALifeClockOutOfRangeLoadsAsNow) {
    // Both ends of the 64-bit range, the first value below zero, and one second more than the
    // allowed lead.
    const long long clocks[] = {INT64_MIN, -1, kNow + DataCenter::MAX_LIFE_CLOCK_AHEAD + 1,
                                INT64_MAX};
    for (const long long clock : clocks) {
        SCOPED_TRACE(clock);
        // The previous pass left the clock at kNow + 1201, and the load compares the saved clock
        // with the present.
        at(kNow);
        DataCenter* dc = restartWith("{\"lifeNum\":0,\"lastRecoverIndex\":-1,\"lastGetLifeTime\":" +
                                     std::to_string(clock) + "}");
        EXPECT_EQ(dc->getLastGetLifeTime(), kNow);
        EXPECT_EQ(dc->getLifeNum(), 0);
        EXPECT_EQ(dc->getRecoverTime(), 1200);
        at(kNow + 1201);
        EXPECT_EQ(dc->getLifeNum(), 1);
        // The second period began at kNow + 1200, so one of its 1800 seconds has already gone.
        EXPECT_EQ(dc->getRecoverTime(), 1800 - 1);
    }
    at(kNow);
    // The limit itself is still accepted: a clock exactly this far ahead is kept unchanged.
    const long long edge = kNow + DataCenter::MAX_LIFE_CLOCK_AHEAD;
    EXPECT_EQ(restartWith("{\"lifeNum\":0,\"lastGetLifeTime\":" + std::to_string(edge) + "}")
                  ->getLastGetLifeTime(),
              edge);
}

// Counts never go below 0: a crafted negative count loads as 0, so a purchase adds to nothing
// owed.
TEST_F(LivesAndBoostersTest, NegativeBoosterCountsLoadAsZero) {
    DataCenter* dc = restartWith(
        R"({"bAddBubbleCount":-5,"bThreeExchangeCount":-2147483648,"bColorfulCount":-1})");
    EXPECT_EQ(dc->getAddBubbleCount(), 0);
    EXPECT_EQ(dc->getExchange3Count(), 0);
    EXPECT_EQ(dc->getRainbowBallCount(), 0);
    dc->addAddBubble(5);
    EXPECT_EQ(dc->getAddBubbleCount(), 5);
    EXPECT_TRUE(dc->consumeAddBubble());
}

TEST_F(LivesAndBoostersTest, RecoverAllLifeAndTheSequenceWrapsAfterFivePeriods) {
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(data()->consumeOneLife());
    }
    EXPECT_FALSE(data()->consumeOneLife());
    at(kNow + 100);
    data()->recoverAllLife();
    EXPECT_EQ(data()->getLifeNum(), 5);
    EXPECT_EQ(data()->getLastGetLifeTime(), kNow + 100);
    EXPECT_EQ(data()->getLastRecoverIndex(), -1);

    // Index 4 is the last of the five periods, so the next one is the first again, 1200 seconds
    // long. After 1201 seconds one life is back and the index is 0; it does not become -1, because
    // 4 lives are not full.
    DataCenter* dc = restartWith("{\"lifeNum\":3,\"lastRecoverIndex\":4,\"lastGetLifeTime\":" +
                                 std::to_string(kNow - 1201) + "}");
    EXPECT_EQ(dc->getLifeNum(), 4);
    EXPECT_EQ(dc->getLastRecoverIndex(), 0);
}

// Does nothing when called; the tests only need an address that the opener can tell from null.
class ShopListener : public BuyBostterListener {
public:
    void buyBostterSuccess(_BUY_ITEM_TYPE) override {}
    void buyBostterFailed(_BUY_ITEM_TYPE) override {}
};

TEST_F(LivesAndBoostersTest, TriesOpenTheShopOnlyWhenNothingIsLeft) {
    std::vector<std::string> opened;
    data()->setShopOpener(noteInto(opened));
    ShopListener listener;
    EXPECT_TRUE(data()->tryMoreThanOneLife(&listener));
    // Three is the first launch stock of this booster, so the fourth try finds none left.
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(data()->tryConsumeAddBubble(&listener));
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(data()->tryConsumeAddBubble(&listener));
    for (int i = 0; i < 5; ++i) {
        data()->lostLevel(1);
    }
    EXPECT_FALSE(data()->tryMoreThanOneLife(&listener));
    // Buying a life directly opens the shop on the same item, 0, but passes no listener.
    data()->justBuyLife();
    data()->setShopOpener({});
    EXPECT_EQ(opened, (std::vector<std::string>{"2 set", "0 set", "0 none"}));
}

TEST_F(LivesAndBoostersTest, Coins) {
    struct Case {
        int price;
        bool paid;
        unsigned long left;
    };
    // The rows share one balance that starts at 30, so their order matters: 21 leaves 9, 10 is
    // then too much, and 9 empties it. A refused price, negative ones included, leaves the balance
    // alone, while a price of 0 is paid even with no coins.
    const Case cases[] = {{31, false, 30}, {-1, false, 30}, {21, true, 9},
                          {10, false, 9},  {9, true, 0},    {0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(data()->consumeCoin(c.price), c.paid);
        EXPECT_EQ(data()->getCoinNum(), c.left);
    }
    EXPECT_NE(saved().find("\"coinNum\":0,"), std::string::npos);
}

// The three booster families behave alike; each row names one family's operations.
struct Family {
    // Item name expected in the analytics event, while the key below is the field name in the
    // save.
    const char* item;
    const char* key;
    int firstLaunch;
    // These hold pointers to DataCenter members, so the object to act on is passed as the first
    // argument.
    std::function<int(DataCenter*)> count;
    std::function<void(DataCenter*, int)> add;
    std::function<bool(DataCenter*)> use;
    std::function<bool(DataCenter*, BuyBostterListener*)> tryUse;
    const char* shopItem;  // the item the shop is opened on, and the listener
};

TEST_F(LivesAndBoostersTest, BoosterFamiliesCountSaveAndReportUse) {
    const Family families[] = {
        {"USE_RAINBOW", "bColorfulCount", 5, &DataCenter::getRainbowBallCount,
         &DataCenter::addRainbowBall, &DataCenter::consumeRainbowlBall,
         &DataCenter::tryConsumeRainbowlBall, "1 set"},
        {"USE_ADDBUBBLE", "bAddBubbleCount", 3, &DataCenter::getAddBubbleCount,
         &DataCenter::addAddBubble, &DataCenter::consumeAddBubble, &DataCenter::tryConsumeAddBubble,
         "2 set"},
        {"USE_3EXCHANGE", "bThreeExchangeCount", 5, &DataCenter::getExchange3Count,
         &DataCenter::addExchange3, &DataCenter::consumeExchange3, &DataCenter::tryConsumeExchange3,
         "3 set"},
    };
    for (const Family& f : families) {
        SCOPED_TRACE(f.item);
        // Each family starts from a new DataCenter and an empty event list, so nothing used in the
        // pass before is counted. The pointer is fetched only after the reset.
        DataCenter::resetForTests();
        analytics->clear();
        DataCenter* dc = data();
        EXPECT_EQ(f.count(dc), f.firstLaunch);
        for (int i = 0; i < f.firstLaunch; ++i) {
            EXPECT_TRUE(f.use(dc));
        }
        EXPECT_EQ(f.count(dc), 0);
        // Stops the test here if the count is wrong, since the next lines index the first event.
        ASSERT_EQ(analytics->calls().size(), static_cast<size_t>(f.firstLaunch));
        EXPECT_EQ(analytics->calls()[0].call, "use");
        EXPECT_EQ(analytics->calls()[0].argsJson,
                  std::string("{\"item\":\"") + f.item + "\",\"amount\":1,\"price\":0.0}");
        EXPECT_NE(saved().find(std::string("\"") + f.key + "\":0"), std::string::npos);

        // Emptied so that the check below sees only what a refused use might report.
        analytics->clear();
        EXPECT_FALSE(f.use(dc));
        EXPECT_EQ(f.count(dc), 0);
        EXPECT_TRUE(analytics->calls().empty());

        // An empty stock opens the shop on this family's item, with the caller's listener.
        std::vector<std::string> opened;
        dc->setShopOpener(noteInto(opened));
        ShopListener listener;
        EXPECT_FALSE(f.tryUse(dc, &listener));
        // The list belongs to this pass of the loop, so the opener that refers to it is removed
        // before the pass ends.
        dc->setShopOpener({});
        EXPECT_EQ(opened, std::vector<std::string>{f.shopItem});

        f.add(dc, 4);
        EXPECT_EQ(f.count(dc), 4);
        EXPECT_NE(saved().find(std::string("\"") + f.key + "\":4"), std::string::npos);
        // Adding stock is not reported; only a successful use sends an event.
        EXPECT_TRUE(analytics->calls().empty());
    }
}

}  // namespace
