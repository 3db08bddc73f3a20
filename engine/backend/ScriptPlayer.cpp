/*
 * Walks the frame-ordered lists of a RunScript with one cursor per list. A run loop calls
 * queueInputFor(), steps the frame and calls afterFrame(), with frame numbers that rise, then
 * calls finish() at the end. The cursors only move forward, so an entry is handled at most once,
 * and what lies past a cursor at the end was never reached. Failures do not stop the run; they are
 * counted and finish() turns the counts into the exit code.
 */
#include "engine/backend/ScriptPlayer.h"

#include "engine/action/ActionManager.h"
#include "engine/backend/SceneDump.h"
#include "engine/backend/Screenshot.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodePath.h"

namespace engine {

namespace {

// Steps past the entries of frames already gone (a script starting before the loop), then
// gives the index one past the last entry of `frame`.
template <typename Entries>
std::size_t entriesUpTo(const Entries& entries, std::size_t& next, long frame) {
    while (next < entries.size() && entries[next].frame < frame) ++next;
    // With entries for frames 3, 5, 5 and 8, next at 0 and frame 5, next moves to 1 and end
    // becomes 3. When the frame has no entry, end equals next and the caller's loop does nothing.
    std::size_t end = next;
    while (end < entries.size() && entries[end].frame == frame) ++end;
    return end;
}

}  // namespace

bool ScriptPlayer::resolve(const RunScript::ScriptedTouch& touch, Vec2& point) {
    switch (touch.target) {
        case RunScript::Target::Point:
            point = touch.point;
            return true;
        case RunScript::Target::TapStart:
            point = tapPoint_;
            // When the began of this line was left out, tapLine_ still holds another line, so the
            // end is dropped too and the missing node is counted once, not twice.
            return tapLine_ == touch.line;
        case RunScript::Target::Node:
            break;
    }
    const Node* node = NodePath::findShown(touch.path);
    if (!node) {
        if (!touch.quiet) {
            log("INPUT: %s:%d: no node \"%s\" on screen at frame %ld", script_.inputName.c_str(),
                touch.line, touch.path.c_str(), touch.frame);
            ++nodesMissing_;
        }
        return false;
    }
    const Size& size = node->getContentSize();
    // The centre is taken in the node's own space and then converted, so the node's place, scale
    // and turn in the world are included before the offset is added.
    point = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)) + touch.point;
    return true;
}

void ScriptPlayer::queueInputFor(long frame) {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    const std::size_t end = entriesUpTo(script_.touches, nextTouch_, frame);
    while (nextTouch_ < end) {
        // The cursor moves on before the touch is resolved, so one that is left out is not tried
        // again.
        const RunScript::ScriptedTouch& touch = script_.touches[nextTouch_++];
        Vec2 point;
        const bool play = resolve(touch, point);
        if (!play)
            continue;
        // A tap's end goes where its began went, even if the node has moved since.
        if (touch.phase == TouchPhase::Began) {
            tapLine_ = touch.line;
            tapPoint_ = point;
        }
        dispatcher->queueTouch(touch.phase, point);
    }
    const std::size_t keysEnd = entriesUpTo(script_.keys, nextKey_, frame);
    for (; nextKey_ < keysEnd; ++nextKey_) {
        const RunScript::ScriptedKey& key = script_.keys[nextKey_];
        dispatcher->queueKey(key.key, key.pressed);
    }
    const std::size_t padsEnd = entriesUpTo(script_.pads, nextPad_, frame);
    for (; nextPad_ < padsEnd; ++nextPad_) {
        const RunScript::ScriptedPad& pad = script_.pads[nextPad_];
        if (pad.isAxis) {
            dispatcher->queuePadAxis(pad.axis, pad.value);
        } else {
            dispatcher->queuePadButton(pad.button, pad.pressed);
        }
    }
}

void ScriptPlayer::afterFrame(long frame) {
    // Frames count from 1, so a freezeAt of 0 never matches.
    if (frame == script_.freezeAt)
        Director::getInstance()->getActionManager()->pauseAllTargets();
    const std::size_t shotsEnd = entriesUpTo(script_.screenshots, nextShot_, frame);
    for (; nextShot_ < shotsEnd; ++nextShot_) {
        const auto& shot = script_.screenshots[nextShot_];
        if (saveRunningScene(shot.path)) {
            log("SCREENSHOT: frame %ld saved to %s", frame, shot.path.c_str());
        } else {
            ++screenshotsFailed_;
        }
    }
    const std::size_t dumpsEnd = entriesUpTo(script_.dumps, nextDump_, frame);
    for (; nextDump_ < dumpsEnd; ++nextDump_) {
        const auto& dump = script_.dumps[nextDump_];
        if (SceneDump::writeRunningScene(dump.path)) {
            log("DUMP: frame %ld written to %s", frame, dump.path.c_str());
        } else {
            ++dumpsFailed_;
        }
    }
}

int ScriptPlayer::finish() {
    // Entries still ahead of the cursor count as failures: with shots at frames 10 and 50 and a
    // run that ends at 30, the second is logged and the exit code is kNoScreenshot.
    for (; nextShot_ < script_.screenshots.size(); ++nextShot_, ++screenshotsFailed_) {
        const auto& shot = script_.screenshots[nextShot_];
        log("SCREENSHOT: the run ended before frame %ld; %s was not saved", shot.frame,
            shot.path.c_str());
    }
    for (; nextDump_ < script_.dumps.size(); ++nextDump_, ++dumpsFailed_) {
        const auto& dump = script_.dumps[nextDump_];
        log("DUMP: the run ended before frame %ld; %s was not written", dump.frame,
            dump.path.c_str());
    }
    // A failed dump or missing node outranks a failed screenshot when both happened.
    if (dumpsFailed_ > 0 || nodesMissing_ > 0)
        return kBadRun;
    return screenshotsFailed_ > 0 ? kNoScreenshot : 0;
}

}  // namespace engine
