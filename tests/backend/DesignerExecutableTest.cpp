// A level designer's session through the real executable: `--designer` shows the map's two
// editor buttons, edit mode opens level 5 in the editor, three bubbles go in and are saved, and
// the next run plays level 5 with them.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ExecutableFixture.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace {

namespace fs = std::filesystem;
using rapidjson::Value;

constexpr float kRowHeight = 1.7320508f;

class DesignerExecutableTest : public blackbox::ExecutableFixture {
protected:
    void SetUp() override {
        ExecutableFixture::SetUp();
        // A player who has been on the map before, with level 5 open.
        storeKey("BUBBLE_DATA", R"({"currentLevel":5,"playTimes":4})");
    }

    // Every node the dump shows (visible with all its ancestors), as name paths.
    static void shownPaths(const Value& node, const std::string& path, std::set<std::string>& out) {
        const std::string here = path + "/" + field(&node, "name");
        if (!node["shown"].GetBool())
            return;
        out.insert(here);
        for (const auto& child : node["children"].GetArray()) shownPaths(child, here, out);
    }
    static engine::Vec2 at(const Value* node) {
        return node ? engine::Vec2(node->operator[]("x").GetFloat(),
                                   node->operator[]("y").GetFloat())
                    : engine::Vec2();
    }

    // The bubbles of the play board: frame and world centre.
    struct Bubble {
        std::string frame;
        float x, y;
        bool operator<(const Bubble& o) const {
            return std::tie(frame, x, y) < std::tie(o.frame, o.x, o.y);
        }
    };
    std::multiset<Bubble> boardBubbles(const std::string& file) {
        const rapidjson::Document doc = dump(file);
        const Value* board = findIn(doc, "Panel_bubble");
        EXPECT_NE(board, nullptr) << file;
        std::multiset<Bubble> out;
        if (board == nullptr)
            return out;
        for (const auto& child : (*board)["children"].GetArray()) {
            const std::string frame = field(&child, "frame");
            if (frame.rfind("Bubble_", 0) == 0 && child["shown"].GetBool()) {
                out.insert({frame, std::round(child["x"].GetFloat() * 10) / 10,
                            std::round(child["y"].GetFloat() * 10) / 10});
            }
        }
        return out;
    }

    // Rows of the shipped level and the editor's board size, from the sources.
    static int shippedRows(int level) {
        rapidjson::Document doc;
        doc.Parse(blackbox::slurp(fs::path(BUBBLE_SOURCE_DIR) / "assets/missions" /
                                  ("level_" + std::to_string(level) + ".txt"))
                      .c_str());
        return static_cast<int>(doc["bubbles"].Size());
    }
    static engine::Size editorBoard() {
        rapidjson::Document doc;
        doc.Parse(blackbox::slurp(fs::path(BUBBLE_SOURCE_DIR) / "assets/layouts/MakeMission.json")
                      .c_str());
        const Value* board = findIn(doc["root"], "Panel_board");
        return board ? engine::Size((*board)["size"][0].GetFloat(), (*board)["size"][1].GetFloat())
                     : engine::Size();
    }
};

TEST_F(DesignerExecutableTest, DesignerRunShowsTheTwoEditorButtonsAndOnlyThem) {
    std::ofstream(dir_ / "map.txt") << "5 tap @Button_play\n";
    ASSERT_EQ(run({"--headless", "--input", "map.txt", "--dump", "60:plain.json"}).exitCode, 0);
    const blackbox::Outcome o =
        run({"--headless", "--designer", "--input", "map.txt", "--dump", "60:designer.json"});
    ASSERT_EQ(o.exitCode, 0) << o.err;

    std::set<std::string> plain, designer;
    shownPaths(dump("plain.json"), "", plain);
    shownPaths(dump("designer.json"), "", designer);
    ASSERT_NE(plain.count("///MapSceneLand2/Panel_root/Panel_popup/Panel_coin"), 0u)
        << "the map is on screen";
    std::set<std::string> added;
    for (const std::string& path : designer) {
        if (plain.count(path) == 0)
            added.insert(path);
    }
    for (const std::string& path : plain) {
        EXPECT_NE(designer.count(path), 0u) << path << " is gone in a designer's run";
    }
    const std::string bar = "///MapSceneLand2/Panel_root/Panel_popup/Panel_coin/";
    std::set<std::string> buttons;
    for (const std::string& path : added) {
        const bool inButton =
            path.rfind(bar + "Button_shop", 0) == 0 || path.rfind(bar + "Button_share", 0) == 0;
        EXPECT_TRUE(inButton) << path << " shows only in a designer's run";
        if (inButton && path.find('/', bar.size()) == std::string::npos)
            buttons.insert(path.substr(bar.size()));
    }
    EXPECT_EQ(buttons, (std::set<std::string>{"Button_shop", "Button_share"}));
}

TEST_F(DesignerExecutableTest, ThreeBubblesPlacedInTheEditorArePlayedInTheNextRun) {
    // Where level 5 lies on the map.
    std::ofstream(dir_ / "map.txt") << "5 tap @Button_play\n";
    ASSERT_EQ(
        run({"--headless", "--designer", "--input", "map.txt", "--dump", "60:map.json"}).exitCode,
        0);
    const rapidjson::Document map = dump("map.json");
    const Value* five = findMatch(map, [](const Value& n) {
        return field(&n, "text") == "5" && field(&n, "kind") == "BitmapLabel";
    });
    ASSERT_NE(five, nullptr);
    const engine::Vec2 levelFive = at(five);

    // Edit mode on, level 5 opened, blue chosen, three cells of the first row under the
    // level's bubbles tapped (relative to the board's centre), saved.
    const int row = shippedRows(5);
    const engine::Size board = editorBoard();
    const float radius = board.width / 22;
    std::ofstream script(dir_ / "edit.txt");
    script << "5 tap @Button_play\n"
           << "60 tap @Button_shop\n"
           << "70 tap " << levelFive.x << " " << levelFive.y << "\n"
           << "80 tap @Image_palette1\n";
    for (int cell = 0; cell < 3; ++cell) {
        const float x = radius * ((row % 2 == 0 ? 1 : 2) + 2 * cell);
        const float y = board.height - radius * (1 + kRowHeight * row);
        script << 90 + 5 * cell << " tap @Panel_board " << x - board.width / 2 << " "
               << y - board.height / 2 << "\n";
    }
    script << "110 tap @Button_create\n";
    script.close();
    const blackbox::Outcome edit = run({"--headless", "--designer", "--input", "edit.txt",
                                        "--frames", "120", "--dump", "115:saved.json"});
    ASSERT_EQ(edit.exitCode, 0) << edit.err;
    const rapidjson::Document saved = dump("saved.json");
    ASSERT_NE(findIn(saved, "MakeMission"), nullptr) << "the editor is open over the map";
    EXPECT_TRUE(findIn(saved, "Text_saved")->operator[]("shown").GetBool());

    // The edited copy in the save holds the three blue bubbles in a new last row.
    rapidjson::Document copy;
    copy.Parse(stored("LEVELCONFIG5").c_str());
    ASSERT_TRUE(copy.IsObject() && copy.HasMember("bubbles"));
    const Value& rows = copy["bubbles"];
    ASSERT_EQ(rows.Size(), static_cast<rapidjson::SizeType>(row + 1));
    const Value& added = rows[static_cast<rapidjson::SizeType>(row)];
    for (rapidjson::SizeType c = 0; c < added.Size(); ++c) {
        EXPECT_EQ(added[c].GetInt(), c < 3 ? 1 : 0) << "cell " << c;
    }

    // A new run plays level 5 with them: the board holds the shipped bubbles and three blue
    // ones more, side by side one row below the lowest row. Both runs deal alike.
    ASSERT_EQ(run({"--headless", "--level", "5", "--seed", "7", "--dump", "10:edited.json"})
                  .exitCode,
              0);
    fs::rename(dir_ / "data", dir_ / "edited-data");
    ASSERT_EQ(run({"--headless", "--level", "5", "--seed", "7", "--dump", "10:shipped.json"})
                  .exitCode,
              0);
    const std::multiset<Bubble> edited = boardBubbles("edited.json");
    const std::multiset<Bubble> shipped = boardBubbles("shipped.json");
    ASSERT_FALSE(shipped.empty());
    std::vector<Bubble> more;
    std::set_difference(edited.begin(), edited.end(), shipped.begin(), shipped.end(),
                        std::back_inserter(more));
    EXPECT_EQ(edited.size(), shipped.size() + 3);
    ASSERT_EQ(more.size(), 3u);
    // The shooter and the waiting bubbles sit on the board panel too, far below its rows.
    for (const Bubble& b : more) {
        EXPECT_EQ(b.frame, "Bubble_Blue.png");
        float rowAbove = 1e9f;
        for (const Bubble& s : shipped) {
            if (s.y > b.y)
                rowAbove = std::min(rowAbove, s.y);
        }
        EXPECT_NEAR(rowAbove - b.y, radius * kRowHeight, 0.5f) << "right under the lowest row";
    }
    EXPECT_NEAR(more[1].x - more[0].x, 2 * radius, 0.5f);
    EXPECT_NEAR(more[2].x - more[1].x, 2 * radius, 0.5f);
}

}  // namespace
