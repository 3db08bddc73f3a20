// One play, one result: whatever the player does once a level is won or lost (the in-game menu,
// Esc, its quit confirmation, closing the game during the win's finale), the save the real
// executable leaves holds exactly one result for the play. Line and wheel levels alike.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <fstream>
#include <string>

#include "ExecutableFixture.h"

namespace {

namespace fs = std::filesystem;

// Shots that end a one-shot or five-shot play, and the point the first one is aimed at.
struct Fixture {
    const char* name;
    int level;
    const char* won;   // its one red shot wins, four shots are left for the finale
    const char* lost;  // its one green shot matches nothing and was the last
    const char* aim;
};

// Line: a red pair under the ceiling, the shot landing beside it.
// Wheel: a hub holding a red pair and a bone held by the pair alone; the shot, aimed where the
// reds touch, lands under them, and the bone falls with them.
#define WHEEL_ROWS                                                                            \
    R"([0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0],)"                \
    R"([0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0],)"                  \
    R"([0,0,0,0,0,20,4,4,14,0,0])"
const Fixture kLine{"line", 2,
                    R"({"id":2,"maxUseBubble":15,"winWay":2,"playType":1,)"
                    R"("bubbles":[[4,4,0,0,0,0,0,0,0,0,0]],"appointbubbles":[4]})",
                    R"({"id":2,"maxUseBubble":11,"winWay":2,"playType":1,)"
                    R"("bubbles":[[4,4,0,0,0,0,0,0,0,0,0]],"appointbubbles":[2]})",
                    "58.18 944.52"};
const Fixture kWheel{"wheel", 3,
                     R"({"id":3,"maxUseBubble":15,"winWay":1,"playType":2,"bubbles":[)" WHEEL_ROWS
                     R"(],"appointbubbles":[4]})",
                     R"({"id":3,"maxUseBubble":11,"winWay":1,"playType":2,"bubbles":[)" WHEEL_ROWS
                     R"(],"appointbubbles":[2]})",
                     "407.3 692.6"};
#undef WHEEL_ROWS

struct Result {
    int wins = -1;
    int losses = -1;
    unsigned int score = 0;
    int lives = -1;
};

class LevelResultExecutableTest : public blackbox::ExecutableFixture {
protected:
    // Plays `level` once from a fresh save (five lives, 30 coins, levels up to 3 open) with the
    // shot at frame 30 and `after` (input lines) following it; what the save then says.
    Result play(const Fixture& fixture, const char* level, const std::string& after, int frames) {
        fs::remove_all(dir_ / "data");
        storeKey("BUBBLE_DATA", R"({"currentLevel":3,"lifeNum":5,"coinNum":30})");
        storeKey("LEVELCONFIG" + std::to_string(fixture.level), level);
        std::ofstream(dir_ / "in.txt") << "30 began " << fixture.aim << "\n31 ended "
                                       << fixture.aim << "\n"
                                       << after;
        const blackbox::Outcome o =
            run({"--headless", "--level", std::to_string(fixture.level), "--input", "in.txt",
                 "--frames", std::to_string(frames)});
        EXPECT_EQ(o.exitCode, 0) << o.err;
        Result result;
        rapidjson::Document record = save();
        if (!record.IsObject() || !record.HasMember("levels"))
            return result;
        result.lives = record["lifeNum"].GetInt();
        for (const auto& entry : record["levels"].GetArray()) {
            if (entry["levelID"].GetInt() == fixture.level) {
                result.wins = entry["winTimes"].GetInt();
                result.losses = entry["lostTimes"].GetInt();
                result.score = entry["maxScore"].GetUint();
            }
        }
        return result;
    }
};

// The last shot flies with the menu open, or the offer to save the level comes and goes; the
// level is lost once, and Quit in the menu (if any is still there) costs nothing more.
TEST_F(LevelResultExecutableTest, ALostPlayIsLostOnceWhateverTheMenuAndEscDoAfter) {
    struct Path {
        const char* name;
        const char* after;
    };
    const Path paths[] = {
        {"menu open in flight, offer refused, then Quit and Yes",
         "34 tap @Button_menu\n200 tap @?Button_no\n230 tap @?Image_quit_bg\n"
         "260 tap @?Button_yes\n"},
        {"menu open in flight, offer refused with Esc, then Quit and Yes",
         "34 tap @Button_menu\n200 key escape\n230 tap @?Image_quit_bg\n260 tap @?Button_yes\n"},
        {"offer refused with Esc, Esc again for a menu, then Quit and Yes",
         "200 key escape\n206 key escape\n215 tap @?Button_menu\n225 tap @?Image_quit_bg\n"
         "240 tap @?Button_yes\n"},
    };
    for (const Fixture* fixture : {&kLine, &kWheel}) {
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(fixture->name) + ": " + path.name);
            const Result r = play(*fixture, fixture->lost, path.after, 420);
            EXPECT_EQ(r.losses, 1);
            EXPECT_EQ(r.wins, 0);
            EXPECT_EQ(r.lives, 4);
        }
    }
}

// A win is the player's the moment it is earned: a menu open while the winning shot flies
// closes, none opens during the finale, and a game closed before the finale is over keeps the
// win with the points it had. A finale played out raises the win by 20 for each shot left.
TEST_F(LevelResultExecutableTest, AWonPlayStaysWonWhateverComesDuringTheFinale) {
    struct Path {
        const char* name;
        std::string after;
        int frames;
        bool finaleOver;
    };
    for (const Fixture* fixture : {&kLine, &kWheel}) {
        // The wheel's win comes later: its bone falls and flies to the counter first.
        const int finale = fixture == &kLine ? 110 : 190;
        const auto at = [finale](int offset, const char* line) {
            return std::to_string(finale + offset) + " " + line + "\n";
        };
        const Path paths[] = {
            {"played out", "", 500, true},
            {"menu open in flight, then Quit and Yes",
             "34 tap @Button_menu\n" + at(0, "tap @?Image_quit_bg") + at(20, "tap @?Button_yes"),
             500, true},
            {"menu tapped in the finale, then Quit and Yes",
             at(0, "tap @Button_menu") + at(20, "tap @?Image_quit_bg") +
                 at(40, "tap @?Button_yes"),
             500, true},
            {"Esc in the finale, then Quit and Yes",
             at(0, "key escape") + at(20, "tap @?Image_quit_bg") + at(40, "tap @?Button_yes"),
             500, true},
            {"game closed in the finale", "", finale, false},
        };
        unsigned int fullScore = 0;
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(fixture->name) + ": " + path.name);
            const Result r = play(*fixture, fixture->won, path.after, path.frames);
            EXPECT_EQ(r.wins, 1);
            EXPECT_EQ(r.losses, 0);
            EXPECT_EQ(r.lives, 5);
            if (path.finaleOver && fullScore == 0)
                fullScore = r.score;
            if (path.finaleOver) {
                EXPECT_EQ(r.score, fullScore);
            } else {
                EXPECT_GT(r.score, 0u);
                EXPECT_EQ(r.score + 4 * 20, fullScore);
            }
        }
    }
}

}  // namespace
