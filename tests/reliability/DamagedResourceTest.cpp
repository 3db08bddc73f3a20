// The game on damaged resource files: each case puts one damaged file ahead of the game's own
// res/, then the game starts, a level is started and shot in, and the player goes back to the
// map. The game must keep running through all of it and log what is wrong with the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "app/SceneManager.h"
#include "data/DataCenter.h"
#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Scene.h"

namespace {

namespace fs = std::filesystem;

struct Damage {
    const char* what;
    const char* file;  // under res/
    std::function<std::string(const std::string&)> damage;
    const char* logged;  // what the log must say
    bool realSound = false;
};

std::string rename(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

const std::vector<Damage> kDamages = {
    // Cut at a whole cipher block, so what is left reads as the first half of the PNG.
    {"truncated PNG", "imgs/Bubble.png",
     [](const std::string& good) { return good.substr(0, good.size() / 2 / 8 * 8); },
     "cannot decode \"imgs/Bubble.png\""},
    {"empty plist", "imgs/Bubble.plist", [](const std::string&) { return std::string(); },
     "\"imgs/Bubble.plist\" is not valid"},
    {"layout without a required node", "BubbleScene.csb",
     [](const std::string& good) {
         return rename(good, "\"name\":\"Image_cannon\"", "\"name\":\"Image_gone\"");
     },
     "has no node Panel_game/Panel_bubble/Image_cannon"},
    {"a sound in no format the mixer knows", "music/Shoot.mp3",
     [](const std::string&) { return std::string(3000, '\x5a'); },
     "cannot load effect \"music/Shoot.mp3\"", true},
};

using DamagedResourceTest = LevelFixture;

TEST_F(DamagedResourceTest, TheGameKeepsRunningAndSaysWhatIsWrong) {
    const fs::path res = fs::path(BUBBLE_BINARY_DIR) / "res";
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        harness::TempFolder folder;
        const fs::path damaged = fs::path(folder.path()) / damage.file;
        fs::create_directories(damaged.parent_path());
        auto& files = engine::FileUtils::getInstance();
        const std::string good = files.getStringFromFile((res / damage.file).string());
        ASSERT_FALSE(good.empty()) << "build the resources first";
        const std::string bad = damage.damage(good);
        ASSERT_NE(bad, good);
        ASSERT_TRUE(files.writeStringToFile(bad, damaged.string()));

        files.resetForTests();
        files.addSearchPath(folder.path());
        engine::TextureCache::getInstance().removeAll();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        DataCenter::resetForTests();
        SceneManager::resetForTests();
        harness::LogCapture logs;
        AppDelegate::Services services = testServices();
        services.mixerAudio = damage.realSound;
        launch(services);
        stepSeconds(1.0f);

        DataCenter::getInstance()->setPlayLevelID(1);
        SceneManager::getInstance()->showLevel();
        stepSeconds(2.0f);
        if (playLayer() != nullptr) {
            tap({320, 700});
            stepSeconds(3.0f);
        }
        SceneManager::getInstance()->showSelect();
        stepSeconds(2.0f);
        EXPECT_NE(map(), nullptr) << "the map did not open after the level";

        bool named = false;
        for (const std::string& line : logs.lines())
            named |= line.find(damage.logged) != std::string::npos;
        EXPECT_TRUE(named) << "the log does not say: " << damage.logged;
    }
}

}  // namespace
