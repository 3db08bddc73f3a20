// layout_preview LAYOUT.csb OUT.png [options] (see PreviewOptions::usage)
// Builds a compiled layout as a screen does (root anchored at its centre, placed at the centre
// of the visible area), optionally plays one of its timelines for some virtual frames, and
// saves what the software renderer draws. Exit code 2 for a bad command line, 1 when the
// layout, a named node or the output cannot be had.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "PreviewOptions.h"
#include "data/CDes32.h"
#include "data/ResourceCipher.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Log.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/View.h"

namespace {

constexpr float kDesignHeight = 1136.0f;
constexpr float kFrameTime = 1.0f / 60.0f;

// Returns false in every case, so a caller can report and give up in one return statement.
bool fail(const std::string& message) {
    std::fprintf(stderr, "layout_preview: %s\n", message.c_str());
    return false;
}

// Applies the command line's changes to the built tree; false (reported) on the first bad one.
bool dress(engine::Node* root, const PreviewOptions& options) {
    // The order of the steps matters: sheets are loaded before sprites look up their frames, and
    // visibility comes last so that --hide and --show also reach nodes added by earlier steps.
    auto& frames = engine::SpriteFrameCache::getInstance();
    for (const std::string& sheet : options.sheets) {
        if (!frames.addSpriteFramesWithFile(sheet))
            return fail("no sprite sheet " + sheet);
    }
    for (const PreviewOptions::Texture& texture : options.textures) {
        // dynamic_cast yields null both for a missing node and for a node of another type, so one
        // test covers both.
        auto* sprite =
            dynamic_cast<engine::Sprite*>(engine::NodePath::findChild(root, texture.node));
        if (!sprite)
            return fail("no Sprite at " + texture.node);
        sprite->setTexture(texture.image);
        if (!sprite->getTexture())
            return fail("no image " + texture.image);
    }
    for (const PreviewOptions::Placed& placed : options.sprites) {
        engine::Node* parent = engine::NodePath::findChild(root, placed.parent);
        if (!parent)
            return fail("no node at " + placed.parent);
        // The name is checked before the sprite is created, so an unknown frame ends in a message
        // and the pointer used below comes from a known frame.
        if (!frames.getSpriteFrameByName(placed.frame))
            return fail("no sprite frame " + placed.frame);
        engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(placed.frame);
        sprite->setPosition(placed.position);
        sprite->setScale(placed.scale);
        parent->addChild(sprite, placed.z);
    }
    // One loop serves both lists, hide first. A path given to both options therefore ends up
    // visible, whatever their order on the command line.
    for (const auto& [paths, visible] :
         {std::pair{&options.hide, false}, std::pair{&options.show, true}}) {
        for (const std::string& path : *paths) {
            engine::Node* node = engine::NodePath::findChild(root, path);
            if (!node)
                return fail("no node at " + path);
            node->setVisible(visible);
        }
    }
    return true;
}

bool preview(const PreviewOptions& options) {
    auto& files = engine::FileUtils::getInstance();
    // The search path has to be added before the first lookup, which is the existence test on the
    // layout.
    files.addSearchPath(options.resDir.empty() ? "res" : options.resDir);
    if (!files.isFileExist(options.layout))
        return fail("no layout " + options.layout);

    engine::Director* director = engine::Director::getInstance();
    engine::View* view = engine::View::create();
    // Frame and design resolution get the same size, so one design point covers one pixel of the
    // frame.
    view->setFrameSize(options.width, kDesignHeight);
    view->setDesignResolutionSize(options.width, kDesignHeight,
                                  engine::ResolutionPolicy::FIXED_HEIGHT);
    director->setView(view);
    director->setAnimationInterval(kFrameTime);

    engine::Scene* scene = engine::Scene::create();
    engine::Node* root = engine::LayoutReader::createNode(options.layout);
    // Read after the view is set, since the visible size depends on it. For an area of 640 by 1136
    // the root goes to (320, 568).
    const engine::Size visible = director->getVisibleSize();
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition(visible.width / 2, visible.height / 2);
    scene->addChild(root);
    // The tree is changed before the scene runs, so a bad path or image stops the program before
    // any frame is stepped.
    if (!dress(root, options))
        return false;

    director->runWithScene(scene);
    // This step comes before the timeline exists, so it isn't one of the frames the user asked
    // for.
    director->step(kFrameTime);  // the scene enters
    // With no frames requested the timeline isn't even created, and the --timeline index then goes
    // unchecked.
    if (options.frames > 0) {
        engine::Timeline* timeline = engine::Timeline::create(options.layout, options.timeline);
        if (!timeline)
            return fail("no timeline " + std::to_string(options.timeline) + " in " +
                        options.layout);
        root->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
        // Time advances by a fixed amount per step rather than by the clock, so 90 frames always
        // mean 1.5 seconds of animation however long the steps take.
        for (int i = 0; i < options.frames; ++i) director->step(kFrameTime);
    }
    if (!engine::saveRunningScene(options.output))
        return fail("cannot write " + options.output);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    PreviewOptions options;
    std::string error;
    // The range starts at argv + 1 to leave out the program name.
    if (!PreviewOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "layout_preview: %s\n%s", error.c_str(),
                     PreviewOptions::usage().c_str());
        return 2;
    }
    // The key and the cipher are set up before preview, which does the first resource reading.
    sun::CDes32::setKeyGlobal(BUBBLE_KEY_GLOBAL);
    installResourceCipher();
    // The result is kept instead of returned at once, so the director is reset and SDL shut down
    // after a failure too. The reset comes first, while SDL is still running.
    const bool done = preview(options);
    engine::Director::getInstance()->reset();
    SDL_Quit();
    return done ? 0 : 1;
}
