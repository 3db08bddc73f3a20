// Feeds arbitrary bytes to the layout loader and to the timeline reader: neither may crash,
// hang or leak, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/resource/BitmapFont.h"
#include "engine/resource/FontCache.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/resource/TextureCache.h"
#include "engine/scene/Node.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::Node* root = engine::LayoutReader::createNodeFromString(text, "fuzz.csb");
    if (engine::Timeline* timeline = engine::Timeline::createFromString(text, 0, "fuzz.csb")) {
        // Drive it by hand: show frames on the tree without a director.
        timeline->startWithTarget(root);
        timeline->gotoFrameAndPlay(0, true);
        for (int i = 0; i < 8; ++i) timeline->step(0.25f);
        timeline->stop();
    }
    engine::AutoreleasePool::getInstance().clear();
    // Inputs name any files they like; forget them so a long run does not grow the caches.
    engine::SpriteFrameCache::getInstance().removeSpriteFrames();
    engine::TextureCache::getInstance().removeAll();
    engine::FontCache::getInstance().removeAll();
    engine::BitmapFont::purgeCache();
    return 0;
}
