/*
 * Checks how the player's progress is written as one JSON record and read back at the next launch.
 * A test starts the data layer through restart(), or through restartWith() over a record of its
 * own, then compares getters or the stored text. Loading by itself leaves the stored text alone;
 * actions such as playLevel() lead to a save. Damaged, badly typed or out-of-range records still
 * have to give usable values.
 */
#include <string>

#include "DataFixture.h"

namespace {

class SaveRecordTest : public DataFixture {};

// Compared as a whole string, so the order of the members and the absence of spaces count too. The
// start itself shows in three counters that stand at 1: the overall playTimes, and playTimes and
// tryTimes of level 1.
const char* const kFirstStart =
    "{\"currentLevel\":1,\"coinNum\":30,\"lifeNum\":5,\"lastRecoverIndex\":-1,"
    "\"lastGetLifeTime\":0,\"musicOn\":1,\"effectOn\":1,\"playTimes\":1,\"bAddBubbleCount\":3,"
    "\"bThreeExchangeCount\":5,\"bColorfulCount\":5,\"levels\":[{\"levelID\":1,\"playTimes\":1,"
    "\"maxScore\":0,\"starNum\":0,\"winTimes\":0,\"lostTimes\":0,\"tryTimes\":1,"
    "\"useBubble\":0}]}";

TEST_F(SaveRecordTest, FirstLaunchThenOneStartOfLevelOneIsTheExactRecord) {
    DataCenter* dc = restart();
    EXPECT_EQ(saved(), "");
    ASSERT_TRUE(dc->playLevel(1));
    EXPECT_EQ(saved(), kFirstStart);
}

TEST_F(SaveRecordTest, FirstLaunchValues) {
    DataCenter* dc = restart();
    EXPECT_EQ(dc->getGameLevel(), 1);
    EXPECT_FALSE(dc->isLevelLocked(1));
    EXPECT_TRUE(dc->isLevelLocked(2));
    EXPECT_EQ(dc->getCoinNum(), 30u);
    EXPECT_EQ(dc->getLifeNum(), 5);
    EXPECT_EQ(dc->getAddBubbleCount(), 3);
    EXPECT_EQ(dc->getExchange3Count(), 5);
    EXPECT_EQ(dc->getRainbowBallCount(), 5);
    EXPECT_TRUE(dc->getMusicOn());
    EXPECT_TRUE(dc->getEffectOn());
    EXPECT_EQ(dc->getPlayTimes(), 0);
}

TEST_F(SaveRecordTest, RecordSurvivesARestartUnchanged) {
    DataCenter* dc = restart();
    ASSERT_TRUE(dc->playLevel(1));
    dc->winLevel(1, 3, 4321, 17);
    dc->switchEffect();
    dc->consumeCoin(7);
    // Taken before the restart, so that the reloaded state is compared with text from the earlier
    // run. A member lost in loading or in writing would show as a difference.
    const std::string before = saved();
    dc = restart();
    EXPECT_EQ(dc->buildSaveRecord(), before);
    EXPECT_EQ(dc->getGameLevel(), 2);
    EXPECT_EQ(dc->getLevelStar(1), 3);
    EXPECT_FALSE(dc->getEffectOn());
    EXPECT_EQ(dc->getCoinNum(), 26u);  // 30 + 3 for the stars - 7
}

// A booster count that is left out (bColorfulCount) or null (bAddBubbleCount) gives 0, not the
// first-launch 5 or 3. A switch is on for exactly 1, so musicOn 2 loads as off.
TEST_F(SaveRecordTest, MissingBoosterCountsReadAsZeroAndSwitchesNeedExactlyOne) {
    DataCenter* dc = restartWith(
        "{\"currentLevel\":4,\"coinNum\":12,\"lifeNum\":3,\"lastRecoverIndex\":0,"
        "\"lastGetLifeTime\":1699999000,\"musicOn\":2,\"effectOn\":1,\"playTimes\":9,"
        "\"bAddBubbleCount\":null,\"bThreeExchangeCount\":7}");
    EXPECT_EQ(dc->getRainbowBallCount(), 0);
    EXPECT_EQ(dc->getAddBubbleCount(), 0);
    EXPECT_EQ(dc->getExchange3Count(), 7);
    EXPECT_FALSE(dc->getMusicOn());
    EXPECT_TRUE(dc->getEffectOn());
    EXPECT_EQ(dc->getGameLevel(), 4);
    EXPECT_EQ(dc->getCoinNum(), 12u);
    EXPECT_EQ(dc->getPlayTimes(), 9);
    EXPECT_EQ(dc->getLastRecoverIndex(), 0);
    EXPECT_EQ(dc->getLastGetLifeTime(), 1699999000);
}

// The remainder modulo 4294967296 is kept: 4294967341 loads as 45, and 8589934597, which is twice
// 4294967296 plus 5, loads as 5.
TEST_F(SaveRecordTest, WideIntegersKeepTheirLowThirtyTwoBits) {
    DataCenter* dc = restartWith(
        "{\"coinNum\":4294967341,\"lastGetLifeTime\":-1,"
        "\"levels\":[{\"levelID\":2,\"playTimes\":1,\"maxScore\":8589934597}]}");
    EXPECT_EQ(dc->getCoinNum(), 45u);
    EXPECT_EQ(dc->getLastGetLifeTime(), kNow) << "a clock before 1970 loads as now";
    ASSERT_NE(dc->findLevelData(2), nullptr);
    EXPECT_EQ(dc->findLevelData(2)->maxScore, 5u);
}

// Members that are missing, null or of another kind keep the first-launch value instead of
// asserting inside the JSON reader.
TEST_F(SaveRecordTest, BadlyTypedMembersKeepFirstLaunchValues) {
    const char* const records[] = {
        "{}",
        "{\"currentLevel\":\"7\",\"coinNum\":null,\"lifeNum\":[],\"lastRecoverIndex\":{},"
        "\"lastGetLifeTime\":1.5,\"musicOn\":true,\"effectOn\":\"1\",\"playTimes\":false}",
        "{\"currentLevel\":null,\"coinNum\":-3.5,\"bColorfulCount\":\"x\","
        "\"bAddBubbleCount\":[1],\"bThreeExchangeCount\":{}}",
    };
    for (const char* record : records) {
        SCOPED_TRACE(record);
        DataCenter* dc = restartWith(record);
        EXPECT_EQ(dc->getGameLevel(), 1);
        EXPECT_EQ(dc->getCoinNum(), 30u);
        EXPECT_EQ(dc->getLifeNum(), 5);
        EXPECT_EQ(dc->getLastRecoverIndex(), -1);
        EXPECT_EQ(dc->getLastGetLifeTime(), 0);
        EXPECT_TRUE(dc->getMusicOn());
        EXPECT_TRUE(dc->getEffectOn());
        EXPECT_EQ(dc->getPlayTimes(), 0);
    }
    // Booster counts are checked for this record alone, because it holds them with a wrong type,
    // which keeps 5, 3 and 5. The other two records leave them out, and a count left out reads as
    // 0 in the test above.
    DataCenter* dc = restartWith(records[2]);
    EXPECT_EQ(dc->getRainbowBallCount(), 5);
    EXPECT_EQ(dc->getAddBubbleCount(), 3);
    EXPECT_EQ(dc->getExchange3Count(), 5);
}

// Lives above 5 come down to 5 and negative ones go up to 0. A recover index of -7 or 12 falls
// back to -1, and level 0 becomes level 1.
TEST_F(SaveRecordTest, OutOfRangeLifeStateIsBroughtBackIntoRange) {
    DataCenter* dc = restartWith("{\"lifeNum\":9,\"lastRecoverIndex\":-7,\"currentLevel\":0}");
    EXPECT_EQ(dc->getLifeNum(), 5);
    EXPECT_EQ(dc->getLastRecoverIndex(), -1);
    EXPECT_EQ(dc->getGameLevel(), 1);
    dc = restartWith("{\"lifeNum\":-2,\"lastRecoverIndex\":12,\"lastGetLifeTime\":1700000000}");
    EXPECT_EQ(dc->getLastRecoverIndex(), -1);
    engine::Device::setClockOverride(kNow + 1);
    EXPECT_EQ(dc->getLifeNum(), 0);
}

TEST_F(SaveRecordTest, LevelObjects) {
    // Of the seven entries only the first and the last leave a record: 7 and null are no objects,
    // the fourth has no levelID, the fifth has it as a string, and the sixth repeats level 3.
    // Inside a kept entry a counter that is missing, null or a string loads as 0.
    DataCenter* dc = restartWith(
        "{\"levels\":[{\"levelID\":3,\"playTimes\":4,\"maxScore\":900,\"starNum\":2,"
        "\"winTimes\":1,\"lostTimes\":3},7,null,{\"playTimes\":5},{\"levelID\":\"9\"},"
        "{\"levelID\":3,\"playTimes\":99},{\"levelID\":5,\"tryTimes\":null,\"useBubble\":\"x\"}]}");
    const LevelData* three = dc->findLevelData(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three->playTimes, 4);  // the later duplicate is ignored
    EXPECT_EQ(three->maxScore, 900u);
    EXPECT_EQ(three->starNum, 2);
    EXPECT_EQ(three->winTimes, 1);
    EXPECT_EQ(three->lostTimes, 3);
    EXPECT_EQ(three->tryTimes, 0);
    EXPECT_EQ(three->useBubble, 0);
    const LevelData* five = dc->findLevelData(5);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->tryTimes, 0);
    EXPECT_EQ(five->useBubble, 0);
    EXPECT_EQ(dc->findLevelData(9), nullptr);
    // The records replace the first-launch record of level 1.
    EXPECT_EQ(dc->findLevelData(1), nullptr);
}

TEST_F(SaveRecordTest, LevelsThatAreNotAnArrayLeaveTheRecordsAlone) {
    DataCenter* dc = restartWith("{\"levels\":{\"levelID\":3}}");
    EXPECT_NE(dc->findLevelData(1), nullptr);
    EXPECT_EQ(dc->findLevelData(3), nullptr);
}

TEST_F(SaveRecordTest, UnreadableRecordIsKeptAsideBeforeTheFirstSave) {
    const std::string broken = "{\"currentLevel\":12,\"coinNum\":4";
    DataCenter* dc = restartWith(broken);
    EXPECT_EQ(dc->getGameLevel(), 1);
    EXPECT_EQ(store().getStringForKey(DataCenter::UNREADABLE_SAVE_KEY, ""), "");
    EXPECT_EQ(saved(), broken);  // loading alone writes nothing

    // The first save copies the broken text aside and then writes the new record over it. In the
    // other order the broken text would be gone before it could be copied.
    ASSERT_TRUE(dc->playLevel(1));
    EXPECT_EQ(store().getStringForKey(DataCenter::UNREADABLE_SAVE_KEY, ""), broken);
    EXPECT_EQ(saved(), kFirstStart);

    // Later saves leave the copy as it was.
    store().setStringForKey(DataCenter::UNREADABLE_SAVE_KEY, "kept");
    dc->switchMusic();
    EXPECT_EQ(store().getStringForKey(DataCenter::UNREADABLE_SAVE_KEY, ""), "kept");
}

TEST_F(SaveRecordTest, NonObjectRecordsCountAsUnreadable) {
    for (const char* record : {"[1,2,3]", "42", "\"text\"", "nul", "{\"a\":1}}"}) {
        SCOPED_TRACE(record);
        // Cleared on each pass, so the text read back below must come from this pass's save.
        store().setStringForKey(DataCenter::UNREADABLE_SAVE_KEY, "");
        DataCenter* dc = restartWith(record);
        dc->saveData();
        EXPECT_EQ(store().getStringForKey(DataCenter::UNREADABLE_SAVE_KEY, ""), record);
    }
}

TEST_F(SaveRecordTest, DeeplyNestedRecordDoesNotExhaustTheStack) {
    // 200000 nested arrays would cost a recursive reader at least one stack frame for each level.
    // The test passes by coming back at all, with the first-launch level.
    const std::string deep =
        "{\"levels\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
    DataCenter* dc = restartWith(deep);
    EXPECT_EQ(dc->getGameLevel(), 1);
}

}  // namespace
