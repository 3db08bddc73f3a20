/*
 * Checks how the data centre counts starts, wins and losses of levels, and what they do to lives,
 * coins, unlocked levels and the stored save. A test acts through the `data()` singleton and
 * compares the in-memory level entries, the text from `saved()` and the calls recorded by the
 * analytics sink. The fixture begins with an empty store, so higher levels must first be opened by
 * winning or by `restartWith`. Setup steps report too, so where exact calls matter the recorder is
 * cleared just before the step under test. Settings and language choice are covered as well, and a
 * second sink reads the store during each report to prove the order of saving and reporting.
 */
#include <memory>
#include <string>
#include <vector>

#include "DataFixture.h"

namespace {

using Calls = std::vector<umeng::RecordingAnalyticsSink::Call>;

class LevelBookkeepingTest : public DataFixture {
protected:
    // Unlocks every level up to `level` by winning each once.
    void unlockTo(int level) {
        // Starts at the current frontier, because a win on a locked level is ignored and only a
        // win at the frontier opens the next one. For a fresh player `unlockTo(7)` wins levels 1
        // to 6, which also pays six coins.
        for (int l = data()->getGameLevel(); l < level; ++l) {
            data()->winLevel(l, 1, 100, 10);
        }
        // Drops the reports of these wins, so a test sees only the calls it causes itself.
        analytics->clear();
    }

    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const auto& call : analytics->calls()) {
            names.push_back(call.call);
        }
        return names;
    }
};

TEST_F(LevelBookkeepingTest, StartCountsAndReportsAndRefusesLockedOrLifeless) {
    // Level 2 is locked for a fresh player. The refused start neither reports nor writes, so the
    // store still holds no save at all.
    EXPECT_FALSE(data()->playLevel(2));
    EXPECT_TRUE(analytics->calls().empty());
    EXPECT_EQ(saved(), "");

    ASSERT_TRUE(data()->playLevel(1));
    ASSERT_TRUE(data()->playLevel(1));
    EXPECT_EQ(data()->findLevelData(1)->playTimes, 2);
    EXPECT_EQ(data()->findLevelData(1)->tryTimes, 2);
    EXPECT_EQ(data()->getPlayTimes(), 2);
    EXPECT_EQ(data()->getLifeNum(), 5);  // a start takes no life
    ASSERT_EQ(analytics->calls().size(), 2u);
    EXPECT_EQ(analytics->calls()[0].call, "startLevel");
    EXPECT_EQ(analytics->calls()[0].argsJson, "{\"level\":\"1\"}");

    // Five losses use up the five lives, so the next start is refused although level 1 is open,
    // and it must change neither the save nor the play total.
    for (int i = 0; i < 5; ++i) {
        data()->lostLevel(1);
    }
    const std::string before = saved();
    EXPECT_FALSE(data()->playLevel(1));
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(data()->getPlayTimes(), 2);
}

TEST_F(LevelBookkeepingTest, WinKeepsTheBestAndUnlocksOnlyFromTheFrontier) {
    unlockTo(7);
    ASSERT_TRUE(data()->playLevel(7));
    data()->winLevel(7, 3, 5000, 20);
    EXPECT_FALSE(data()->isLevelLocked(8));
    EXPECT_TRUE(data()->isLevelLocked(9));
    // Neither win is at the frontier, now 8, so no further level opens. On level 7 the stars,
    // score and bubble count are all worse than the first win's, yet the win itself is counted.
    data()->winLevel(7, 2, 4000, 25);
    data()->winLevel(3, 3, 100, 1);
    EXPECT_EQ(data()->getGameLevel(), 8);

    const LevelData* seven = data()->findLevelData(7);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->starNum, 3);
    EXPECT_EQ(seven->maxScore, 5000u);
    EXPECT_EQ(seven->useBubble, 20);
    EXPECT_EQ(seven->winTimes, 2);
    // Each best is kept on its own: this win improves score and bubbles with only one star.
    // `seven` is read again without a new lookup, so the entry must be updated in place.
    data()->winLevel(7, 1, 6000, 12);
    EXPECT_EQ(seven->maxScore, 6000u);
    EXPECT_EQ(seven->useBubble, 12);

    // Holds the values of the latest run, not the bests: one star here, while level 7 keeps three.
    const DataCenter::LastWin last = data()->getLastWin();
    EXPECT_EQ(last.level, 7);
    EXPECT_EQ(last.score, 6000u);
    EXPECT_EQ(last.stars, 1);
    ASSERT_TRUE(data()->playLevel(7));
    EXPECT_EQ(data()->getLastWin().level, 0);
    EXPECT_EQ(data()->getLastWin().score, 0u);
}

// A finale adds points after the win is saved: raising the win keeps the better stars and
// score and pays the stars it adds, but counts no second win; only the win just recorded can
// be raised.
TEST_F(LevelBookkeepingTest, RaisingTheWinJustRecordedBettersItWithoutASecondWin) {
    ASSERT_TRUE(data()->playLevel(1));
    data()->winLevel(1, 1, 300, 9);
    EXPECT_EQ(data()->getCoinNum(), 31u);
    analytics->clear();
    data()->raiseWin(1, 3, 900);
    const LevelData* one = data()->findLevelData(1);
    EXPECT_EQ(one->winTimes, 1);
    EXPECT_EQ(one->starNum, 3);
    EXPECT_EQ(one->maxScore, 900u);
    EXPECT_EQ(one->useBubble, 9);
    EXPECT_EQ(data()->getGameLevel(), 2);
    // Going from one star to three pays the two added stars: 31 + 2 = 33.
    EXPECT_EQ(data()->getCoinNum(), 33u);
    EXPECT_EQ(data()->getLastWin().score, 900u);
    EXPECT_EQ(data()->getLastWin().stars, 3);
    EXPECT_NE(saved().find("\"maxScore\":900"), std::string::npos) << saved();
    EXPECT_TRUE(analytics->calls().empty());

    // Nothing to raise on another level, after a new start or after a loss.
    const auto refused = [this](int level, const char* why) {
        SCOPED_TRACE(why);
        const std::string before = saved();
        data()->raiseWin(level, 3, 5000);
        EXPECT_EQ(saved(), before);
        EXPECT_EQ(data()->findLevelData(1)->maxScore, 900u);
    };
    refused(2, "another level");
    ASSERT_TRUE(data()->playLevel(1));
    refused(1, "a new start");
    // This win stays below the stored best of 900, and the loss after it must end the chance to
    // raise it. `getLastWin` names the level after a loss too, so a matching level number alone
    // cannot decide.
    data()->winLevel(1, 1, 100, 9);
    data()->lostLevel(1);
    refused(1, "a loss");
    // The refused raise of level 2 must not leave an empty entry behind.
    EXPECT_EQ(data()->findLevelData(2), nullptr);
}

TEST_F(LevelBookkeepingTest, WinOnALockedLevelIsIgnored) {
    data()->winLevel(5, 3, 100, 3);
    EXPECT_EQ(data()->getGameLevel(), 1);
    EXPECT_EQ(data()->findLevelData(5), nullptr);
    EXPECT_TRUE(analytics->calls().empty());
}

// Coins come only from wins: one for each star above the level's best, saved with the win.
TEST_F(LevelBookkeepingTest, WinPaysACoinForEachStarAboveTheBest) {
    DataCenter* dc = restartWith("{\"currentLevel\":3}");
    struct Case {
        int level;
        int stars;
        unsigned long coins;
    };
    // The rows build on each other. Level 1 goes from 0 to 2 to 3 stars and pays 2 + 1, level 2
    // goes from 0 to 3 and pays 3, so 30 coins end at 36.
    const Case cases[] = {
        {1, 2, 32},               // first win: both stars
        {1, 2, 32},               // the same stars again: nothing
        {1, 1, 32},               // fewer stars: nothing
        {1, 3, 33},               // one star more than the best
        {2, 0, 33},               // a win without a star
        {2, 7, 36},               // more than three stars count as three
        {3, -2, 36}, {9, 3, 36},  // locked: ignored
    };
    ASSERT_EQ(dc->getCoinNum(), 30u);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.stars << " stars");
        dc->winLevel(c.level, c.stars, 100, 10);
        EXPECT_EQ(dc->getCoinNum(), c.coins);
        // The comma after the number keeps 33 from matching a longer one such as 330.
        EXPECT_NE(saved().find("\"coinNum\":" + std::to_string(c.coins) + ","), std::string::npos);
    }
}

TEST_F(LevelBookkeepingTest, WinCoinsStopAtTheTopOfTheBalance) {
    // One below the largest 32-bit unsigned value: three more coins would wrap round to 1, so the
    // balance must stop at 4294967295.
    DataCenter* dc = restartWith("{\"currentLevel\":1,\"coinNum\":4294967294}");
    dc->winLevel(1, 3, 100, 10);
    EXPECT_EQ(dc->getCoinNum(), 4294967295u);
}

TEST_F(LevelBookkeepingTest, WinReportsFinishEventAndUserLevel) {
    ASSERT_TRUE(data()->playLevel(1));
    data()->lostLevel(1);
    ASSERT_TRUE(data()->playLevel(1));
    analytics->clear();
    data()->winLevel(1, 2, 3456, 14);
    EXPECT_EQ(callNames(), (std::vector<std::string>{"finishLevel", "event", "setUserLevel"}));
    const Calls& calls = analytics->calls();
    EXPECT_EQ(calls[0].argsJson, "{\"level\":\"1\"}");
    EXPECT_EQ(calls[1].argsJson,
              "{\"name\":\"LEVEL_WIN_1\",\"attributes\":{\"levelID\":\"1\",\"lostTimes\":\"1\","
              "\"tryTimes\":\"2\",\"useBubble\":\"14\",\"winScore\":\"3456\",\"winStar\":\"2\"},"
              "\"counter\":0}");
    // Winning level 1 opened level 2, and the reported user level is that new frontier.
    EXPECT_EQ(calls[2].argsJson, "{\"level\":2}");
}

TEST_F(LevelBookkeepingTest, LossTakesALifeAndReportsEventThenFail) {
    ASSERT_TRUE(data()->playLevel(1));
    analytics->clear();
    data()->lostLevel(1);
    EXPECT_EQ(data()->getLifeNum(), 4);
    EXPECT_EQ(data()->getLastWin().level, 1);
    // A loss sends its event before the fail call, whereas a win sends the finish call before its
    // event. The event already includes this loss, so `lostTimes` is 1.
    EXPECT_EQ(callNames(), (std::vector<std::string>{"event", "failLevel"}));
    EXPECT_EQ(analytics->calls()[0].argsJson,
              "{\"name\":\"LEVEL_LOST_1\",\"attributes\":{\"levelID\":\"1\",\"lostTimes\":\"1\","
              "\"tryTimes\":\"1\"},\"counter\":0}");
    EXPECT_EQ(analytics->calls()[1].argsJson, "{\"level\":\"1\"}");
}

TEST_F(LevelBookkeepingTest, LossWithoutLivesCountsInMemoryAndIsSavedLater) {
    ASSERT_TRUE(data()->playLevel(1));
    for (int i = 0; i < 5; ++i) {
        data()->lostLevel(1);
    }
    // With no life left to take, the sixth loss writes nothing but still counts in memory.
    // `switchMusic` stands for the next save, which carries the count along.
    const std::string before = saved();
    data()->lostLevel(1);
    EXPECT_EQ(saved(), before);
    EXPECT_EQ(data()->findLevelData(1)->lostTimes, 6);
    data()->switchMusic();
    EXPECT_NE(saved().find("\"lostTimes\":6"), std::string::npos);
}

TEST_F(LevelBookkeepingTest, LevelsOnlyLookedAtLeaveNoTrace) {
    // Asking for stars makes an entry in memory, even for level 40, but such an entry must not
    // reach the save that `switchMusic` forces.
    EXPECT_EQ(data()->getLevelStar(1), 0);
    EXPECT_EQ(data()->getLevelStar(40), 0);
    data()->switchMusic();
    EXPECT_EQ(saved().find("\"levelID\""), std::string::npos);
    EXPECT_NE(data()->findLevelData(40), nullptr);
}

TEST_F(LevelBookkeepingTest, SwitchesLanguageEditModeAndSmallQueries) {
    data()->switchMusic();
    EXPECT_FALSE(data()->getMusicOn());
    EXPECT_NE(saved().find("\"musicOn\":0,\"effectOn\":1"), std::string::npos);
    data()->switchEffect();
    data()->switchMusic();
    EXPECT_NE(saved().find("\"musicOn\":1,\"effectOn\":0"), std::string::npos);

    EXPECT_FALSE(data()->isEditMode());
    data()->setEditMode();
    EXPECT_TRUE(data()->isEditMode());

    data()->setPlayLevelID(47);
    data()->playNextLevel();
    EXPECT_EQ(data()->getPlayLevelID(), 48);
    // Integer division gives 47 / 48 + 1 = 1, so level 48 still falls in the first group of 48.
    EXPECT_EQ(data()->getLevelBg((48 - 1) / 48 + 1), "imgs/bg/bubble_bg_bg1.jpg");
    EXPECT_EQ(data()->getLevelBg(10), "imgs/bg/bubble_bg_bg10.jpg");
}

TEST_F(LevelBookkeepingTest, LanguageChoiceAndCycle) {
    struct Case {
        const char* device;
        int code;
    };
    const Case cases[] = {{"en", 0}, {"fr_FR.UTF-8", 2}, {"zh_CN", 1}, {"zh_TW", 19}, {"ko", 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        engine::Device::setLanguageOverride(c.device);
        // The data centre is made anew after each override, so the choice for one device language
        // cannot carry over to the next.
        DataCenter::resetForTests();
        EXPECT_EQ(data()->getLan(), c.code);
    }

    engine::Device::setLanguageOverride("en");
    DataCenter::resetForTests();
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        data()->changeLan();
        seen.push_back(data()->getLan());
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 19, 8, 9, 0}));

    // Code 2 is not among the five codes of the cycle, so a change leaves it as it is.
    engine::Device::setLanguageOverride("fr");
    DataCenter::resetForTests();
    data()->changeLan();
    EXPECT_EQ(data()->getLan(), 2);
}

// Keeps, for every analytics call, the save record the store held at that moment.
class StoreSnapshotSink : public umeng::AnalyticsSink {
public:
    // Reads the store inside the call, because a look at it after the action could not tell a save
    // made before the report from one made after it.
    void record(const std::string& call, const std::string&) override {
        seen.push_back(
            {call, engine::KeyValueStore::getInstance().getStringForKey("BUBBLE_DATA", "")});
    }
    struct Seen {
        std::string call;
        std::string record;
    };
    std::vector<Seen> seen;
};

TEST_F(LevelBookkeepingTest, EveryChangeIsStoredBeforeItIsReported) {
    auto owned = std::make_unique<StoreSnapshotSink>();
    // Ownership goes to `MobClickCpp`, so a plain pointer is kept for reading. This sink takes the
    // place of the fixture's recorder, so `analytics` is not used here.
    StoreSnapshotSink* sink = owned.get();
    umeng::MobClickCpp::setSink(std::move(owned));
    struct Step {
        const char* what;
        void (*run)(DataCenter*);
    };
    // The order matters: the win on level 1 opens level 2, which the next two steps need.
    const Step steps[] = {
        {"start", [](DataCenter* dc) { dc->playLevel(1); }},
        {"win", [](DataCenter* dc) { dc->winLevel(1, 2, 900, 12); }},
        {"next start", [](DataCenter* dc) { dc->playLevel(2); }},
        {"loss", [](DataCenter* dc) { dc->lostLevel(2); }},
        {"rainbow", [](DataCenter* dc) { dc->consumeRainbowlBall(); }},
        {"extra bubbles", [](DataCenter* dc) { dc->consumeAddBubble(); }},
        {"third bubble", [](DataCenter* dc) { dc->consumeExchange3(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::string before = saved();
        sink->seen.clear();
        step.run(data());
        EXPECT_NE(saved(), before);
        ASSERT_FALSE(sink->seen.empty());
        for (const auto& call : sink->seen) {
            // Compared with the save after the whole step, so a report sent before the step's last
            // change was stored fails here.
            EXPECT_EQ(call.record, saved()) << call.call;
        }
    }
}

}  // namespace
