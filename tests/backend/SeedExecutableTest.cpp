// A fresh deal every launch: the real executable seeds its random source anew each time it
// starts, unless --seed fixes it; a recording keeps the seed its session ran with.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ExecutableFixture.h"

namespace {

namespace fs = std::filesystem;

// What a launch dealt: the bubble in the cannon and the one waiting, and the seed it recorded.
struct Deal {
    std::string first;
    std::string waiting;
    std::string seed;
    bool operator<(const Deal& o) const {
        return std::tie(first, waiting) < std::tie(o.first, o.waiting);
    }
};

class SeedExecutableTest : public blackbox::ExecutableFixture {
protected:
    void SetUp() override {
        ExecutableFixture::SetUp();
        // Six colours, no appointed bubbles: every colour may come first.
        storeKey("BUBBLE_DATA", R"({"currentLevel":3,"lifeNum":5,"coinNum":30})");
        storeKey("LEVELCONFIG2", R"({"id":2,"maxUseBubble":30,"winWay":2,"playType":1,)"
                                 R"("bubbles":[[1,2,3,4,5,6,1,2,3,4,5],[6,1,2,3,4,5,6,1,2,3]]})");
    }

    // The shooter bubbles a run shows at frame 40: unnamed bubble sprites on the board panel,
    // in the cannon (x 320) and waiting beside it.
    Deal dealOf(const std::string& dumpFile) {
        Deal deal;
        rapidjson::Document doc = dump(dumpFile);
        const rapidjson::Value* panel = findIn(doc, "Panel_bubble");
        if (panel == nullptr)
            return deal;
        for (const auto& child : (*panel)["children"].GetArray()) {
            const std::string frame = field(&child, "frame");
            if (field(&child, "name").empty() && frame.starts_with("Bubble_") &&
                child["y"].GetDouble() < 260) {
                (child["x"].GetDouble() == 320 ? deal.first : deal.waiting) = frame;
            }
        }
        return deal;
    }

    // One launch on the six-colour level, recorded to `record`.
    Deal launch(const std::vector<std::string>& extra, const std::string& record) {
        std::vector<std::string> args{"--headless", "--level", "2",      "--frames",
                                      "40",         "--dump",  "40:deal.json", "--record",
                                      record};
        args.insert(args.end(), extra.begin(), extra.end());
        const blackbox::Outcome o = run(args);
        EXPECT_EQ(o.exitCode, 0) << o.err;
        Deal deal = dealOf("deal.json");
        std::istringstream lines(blackbox::slurp(dir_ / record));
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("seed "))
                deal.seed = line.substr(5);
        }
        EXPECT_FALSE(deal.first.empty());
        EXPECT_FALSE(deal.waiting.empty());
        return deal;
    }
};

TEST_F(SeedExecutableTest, EachLaunchDealsAfreshUnlessASeedIsGiven) {
    // Five launches alike but for their seeds: with six colours, the same two first bubbles
    // every time would come about once in 1.7 million.
    std::set<std::string> seeds;
    std::set<Deal> deals;
    std::vector<Deal> launched;
    for (int i = 0; i < 5; ++i) {
        launched.push_back(launch({}, "fresh" + std::to_string(i) + ".txt"));
        seeds.insert(launched.back().seed);
        deals.insert(launched.back());
    }
    EXPECT_EQ(seeds.size(), 5u);
    EXPECT_GT(deals.size(), 1u);

    // A recording keeps its seed: its replay deals what the launch dealt.
    for (int i : {0, 4}) {
        // A replay keeps a data folder of its own.
        const blackbox::Outcome o = run({"--headless", "--replay", "fresh" + std::to_string(i) +
                                         ".txt", "--dump", "40:replayed.json"},
                                        "", false);
        ASSERT_EQ(o.exitCode, 0) << o.err;
        const Deal replayed = dealOf("replayed.json");
        EXPECT_EQ(replayed.first, launched[i].first) << i;
        EXPECT_EQ(replayed.waiting, launched[i].waiting) << i;
    }

    // The same seed, the same deal.
    const Deal a = launch({"--seed", "4242"}, "seeded-a.txt");
    const Deal b = launch({"--seed", "4242"}, "seeded-b.txt");
    EXPECT_EQ(a.seed, "4242");
    EXPECT_EQ(b.seed, "4242");
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.waiting, b.waiting);
}

}  // namespace
