/*
 * Checks how sprite sheets in plist form become named frames, and what is refused or logged when a
 * sheet or a frame is malformed. The helpers build plist text from small pieces; a test passes it
 * to the cache as a string or through a file in a temporary folder, then looks frames up by name.
 * The caches and the file utilities are singletons, so the fixture resets them before and after
 * each test. A 64 x 32 texture is registered beforehand, which lets sheets resolve their image
 * without an image file.
 */
#include "engine/resource/SpriteFrameCache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/LogCapture.h"
#include "engine/TempFolder.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/TextureCache.h"

using engine::FileUtils;
using engine::SpriteFrame;
using engine::SpriteFrameCache;
using engine::TextureCache;
using harness::LogCapture;
using harness::TempFolder;

namespace {

// Name and body go in as raw XML without escaping, which lets tests pass broken values but means
// that a literal & or < in them would break the whole document.
std::string frameEntry(const std::string& name, const std::string& body) {
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// `frames` is a run of key and value pairs placed unchanged inside the frames dict. The texture
// name is relative to the sheet's folder: "sheet.png" in "imgs/sheet.plist" is looked up as
// "imgs/sheet.png".
std::string sheet(const std::string& frames, const std::string& textureName = "sheet.png") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           frames +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           textureName + "</string></dict></dict></plist>\n";
}

// The rect is written {{x,y},{width,height}}. The frame is 10 x 6 in the texture and 12 x 8 in its
// original size, so a test can tell the two sizes apart.
const std::string kGoodFrame = frameEntry("good.png",
                                          "<key>frame</key><string>{{2,4},{10,6}}</string>"
                                          "<key>offset</key><string>{1,-1}</string>"
                                          "<key>rotated</key><false/>"
                                          "<key>sourceSize</key><string>{12,8}</string>");

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    // The caches are emptied before the texture is added, otherwise the reset would remove it
    // again.
    void SetUp() override {
        FileUtils::getInstance().resetForTests();
        FileUtils::getInstance().addSearchPath(folder.path());
        resetCaches();
        // A 64 x 32 texture, created in memory, under the name the sheets below use.
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
        TextureCache::getInstance().addTexture("imgs/sheet.png",
                                               engine::Texture::createFromSurface(surface, "t"));
    }
    void TearDown() override {
        resetCaches();
        FileUtils::getInstance().resetForTests();
    }
    // The pool is cleared last, after both caches have given up their entries.
    static void resetCaches() {
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAll();
        engine::AutoreleasePool::getInstance().clear();
    }
    // A failed ASSERT leaves only this helper, not the test that called it; the test goes on and
    // fails at its own load.
    void writeSheet(const std::string& name, const std::string& text) {
        ASSERT_TRUE(FileUtils::getInstance().writeStringToFile(text, folder.file(name)));
    }

    // Built before SetUp() and destroyed after TearDown(), so the folder exists for as long as it
    // is a search path.
    TempFolder folder;
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
};

TEST_F(SpriteFrameCacheTest, ReadsFramesOfBothKeyGenerations) {
    // The second frame uses the other set of key names, and its rect has a space after a comma,
    // which the parser has to accept.
    std::string frames =
        kGoodFrame + frameEntry("turned.png",
                                "<key>textureRect</key><string>{{20, 0},{8,16}}</string>"
                                "<key>spriteOffset</key><string>{0,0}</string>"
                                "<key>textureRotated</key><true/>"
                                "<key>spriteSourceSize</key><string>{8,16}</string>");
    writeSheet("imgs/sheet.plist", sheet(frames));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("imgs/sheet.plist"));
    // Clearing the pool before the lookups shows that the cache itself keeps the frames alive.
    engine::AutoreleasePool::getInstance().clear();

    SpriteFrame* good = cache.getSpriteFrameByName("good.png");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getTexture(), TextureCache::getInstance().getTextureForKey("imgs/sheet.png"));
    EXPECT_EQ(good->getRectInPixels().origin.x, 2);
    EXPECT_EQ(good->getRectInPixels().origin.y, 4);
    EXPECT_EQ(good->getRectInPixels().size.width, 10);
    EXPECT_EQ(good->getRectInPixels().size.height, 6);
    EXPECT_FALSE(good->isRotated());
    EXPECT_EQ(good->getOffset().x, 1);
    EXPECT_EQ(good->getOffset().y, -1);
    EXPECT_EQ(good->getOriginalSize().width, 12);
    EXPECT_EQ(good->getOriginalSize().height, 8);

    // A turned frame lists its upright size and lies on its side in the texture.
    SpriteFrame* turned = cache.getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());
    // The sheet lists 8 x 16; the rect in the texture has the sides swapped to 16 x 8, while the
    // original size below stays upright.
    EXPECT_EQ(turned->getRectInPixels().size.width, 16);
    EXPECT_EQ(turned->getRectInPixels().size.height, 8);
    EXPECT_EQ(turned->getOriginalSize().width, 8);
    EXPECT_EQ(turned->getOriginalSize().height, 16);
}

TEST_F(SpriteFrameCacheTest, ASheetLoadedTwiceIsReadOnce) {
    int plistReads = 0;
    FileUtils::getInstance().setReadFilter(
        [&](const std::string& path, std::vector<unsigned char>&) {
            // The comparison adds 1 for a sheet and 0 for other files, so reads of anything else
            // do not disturb the count.
            plistReads += path.ends_with(".plist");
        });
    writeSheet("imgs/sheet.plist", sheet(kGoodFrame));
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("imgs/sheet.plist"));
    EXPECT_TRUE(cache.addSpriteFramesWithFile("imgs/sheet.plist"));
    EXPECT_TRUE(cache.addSpriteFramesWithFile("imgs/sheet.plist"));
    EXPECT_TRUE(cache.isSpriteFramesWithFileLoaded("imgs/sheet.plist"));
    EXPECT_EQ(plistReads, 1);

    // Removing the frames also forgets which sheets were loaded. If it did not, the next load
    // would be skipped and its frames would stay missing.
    cache.removeSpriteFrames();
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("imgs/sheet.plist"));
    EXPECT_TRUE(cache.addSpriteFramesWithFile("imgs/sheet.plist"));
    EXPECT_EQ(plistReads, 2);
}

TEST_F(SpriteFrameCacheTest, BrokenSheetsAddNothing) {
    std::string valid = sheet(kGoodFrame);
    struct Case {
        const char* what;
        std::string text;
    };
    // Each text yields no usable frame, either because the document fails as a whole or because
    // its single frame does. The numbers are set against the 64 x 32 texture: x 60 plus width 10
    // reaches 70, past 64. The rotated 40 x 4 frame would fit lying flat, but turned it needs 40
    // rows of 32, so it fails only if rotation is taken into account before the bounds check.
    const Case cases[] = {
        {"empty", ""},
        {"truncated", valid.substr(0, valid.size() / 2)},
        {"cut inside a frame", valid.substr(0, valid.find("{10,6}"))},
        {"not XML", "{{2,4},{10,6}}"},
        {"no plist root", "<dict><key>frames</key><dict>" + kGoodFrame + "</dict></dict>"},
        {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
        {"frames not a dict", "<plist><dict><key>frames</key><string>x</string></dict></plist>"},
        {"rect missing a number",
         sheet(frameEntry("a.png", "<key>frame</key><string>{{2,4},{10}}</string>"))},
        {"rect with trailing text",
         sheet(frameEntry("a.png", "<key>frame</key><string>{{2,4},{10,6}}x</string>"))},
        {"rect not numbers",
         sheet(frameEntry("a.png", "<key>frame</key><string>{{a,b},{c,d}}</string>"))},
        {"negative size",
         sheet(frameEntry("a.png", "<key>frame</key><string>{{2,4},{-10,6}}</string>"))},
        {"infinite",
         sheet(frameEntry("a.png", "<key>frame</key><string>{{inf,0},{1,1}}</string>"))},
        {"outside the texture",
         sheet(frameEntry("a.png", "<key>frame</key><string>{{60,0},{10,6}}</string>"))},
        {"rotated past the edge", sheet(frameEntry("a.png",
                                                   "<key>frame</key><string>{{0,0},{40,4}}</string>"
                                                   "<key>rotated</key><true/>"))},
        {"rotated not a boolean", sheet(frameEntry("a.png",
                                                   "<key>frame</key><string>{{0,0},{4,4}}</string>"
                                                   "<key>rotated</key><string>yes</string>"))},
        {"bad offset", sheet(frameEntry("a.png",
                                        "<key>frame</key><string>{{0,0},{4,4}}</string>"
                                        "<key>offset</key><string>{1}</string>"))},
        {"frame without rect",
         sheet(frameEntry("a.png", "<key>offset</key><string>{0,0}</string>"))},
        {"frame value not a dict", sheet("<key>a.png</key><string>{{0,0},{4,4}}</string>")},
        {"key without value", sheet("<key>a.png</key>")},
        {"missing texture", sheet(kGoodFrame, "nowhere.png")},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.what);
        LogCapture logs;
        EXPECT_FALSE(cache.addSpriteFramesFromString(testCase.text, "imgs/sheet.plist"));
        // Checked before the lookups below, because a lookup that misses writes log lines too.
        EXPECT_GE(logs.count("SPRITES:"), 1u);
        logs.clear();
        EXPECT_EQ(cache.getSpriteFrameByName("good.png"), nullptr);
        EXPECT_EQ(cache.getSpriteFrameByName("a.png"), nullptr);
        // Keeps a frame accepted by mistake in one case from failing the cases after it.
        cache.removeSpriteFrames();
    }
}

TEST_F(SpriteFrameCacheTest, OnlyWellFormedFramesOfAMixedSheetAreAdded) {
    // The good frame stands between two bad ones, so reading must go on after a refusal.
    // "outside.png" starts at row 30 and is 4 high, ending at 34 in a texture of 32 rows.
    std::string frames =
        frameEntry("bad.png", "<key>frame</key><string>{{0,0}}</string>") + kGoodFrame +
        frameEntry("outside.png", "<key>frame</key><string>{{0,30},{4,4}}</string>");
    LogCapture logs;
    // One accepted frame is enough for true, although the other two are refused.
    EXPECT_TRUE(cache.addSpriteFramesFromString(sheet(frames), "imgs/sheet.plist"));
    EXPECT_NE(cache.getSpriteFrameByName("good.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("bad.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("outside.png"), nullptr);
    EXPECT_EQ(logs.count("\"bad.png\""), 2u);  // malformed, then not found
    EXPECT_EQ(logs.count("\"outside.png\""), 2u);
}

// A sheet that cannot be read must not be marked as loaded, and its path is logged in exactly one
// line.
TEST_F(SpriteFrameCacheTest, MissingSheetFileAddsNothing) {
    LogCapture logs;
    EXPECT_FALSE(cache.addSpriteFramesWithFile("imgs/none.plist"));
    EXPECT_FALSE(cache.isSpriteFramesWithFileLoaded("imgs/none.plist"));
    EXPECT_EQ(logs.count("imgs/none.plist"), 1u);
}

TEST_F(SpriteFrameCacheTest, TextureDefaultsToTheSheetNameWithPng) {
    std::string noMetadata =
        "<plist><dict><key>frames</key><dict>" + kGoodFrame + "</dict></dict></plist>";
    // Without metadata the name comes from the sheet's own path: "imgs/sheet.plist" gives
    // "imgs/sheet.png", the texture the fixture registered. Any other result would fail like the
    // missing texture case.
    EXPECT_TRUE(cache.addSpriteFramesFromString(noMetadata, "imgs/sheet.plist"));
    ASSERT_NE(cache.getSpriteFrameByName("good.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MissingFrameNameIsNullAndLoggedOnce) {
    LogCapture logs;
    EXPECT_EQ(cache.getSpriteFrameByName("ghost.png"), nullptr);
    EXPECT_EQ(cache.getSpriteFrameByName("ghost.png"), nullptr);
    EXPECT_EQ(logs.count("ghost.png"), 1u);

    // Once a frame of that name arrives it is found, and a later loss is reported again.
    auto* texture = TextureCache::getInstance().getTextureForKey("imgs/sheet.png");
    // Adding the frame clears the note that this name was already reported. That is why the miss
    // after the removal is logged again and the count reaches 2.
    cache.addSpriteFrame(SpriteFrame::create(texture, engine::Rect(0, 0, 4, 4)), "ghost.png");
    EXPECT_NE(cache.getSpriteFrameByName("ghost.png"), nullptr);
    cache.removeSpriteFrames();
    EXPECT_EQ(cache.getSpriteFrameByName("ghost.png"), nullptr);
    EXPECT_EQ(logs.count("ghost.png"), 2u);
}

}  // namespace
