/*
 * Turns one entry of a layout file's "timelines" array into key lists per node and plays them back
 * on nodes below the target. Parsing clamps key frames to the length, sorts each property's list
 * and keeps one track per node path. The goto calls, step and update all move time_, a position
 * counted in frames, and then call apply, which takes the whole frame reached and writes that
 * frame's values to the nodes it finds. A goto may come before or after the target is set, but
 * resume does nothing until a goto or an update has chosen a position.
 */
#include "engine/layout/Timeline.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <rapidjson/document.h>

#include "engine/core/Log.h"
#include "engine/layout/LayoutJson.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/NodePath.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"

namespace engine {

namespace {

namespace json = layout_json;
using layout_schema::Ease;

// Frame times accumulate in floating point; a frame counts as reached within this much.
constexpr double kFrameEpsilon = 1e-3;

template <typename T>
struct Key {
    int frame = 0;
    T value{};
    // Shapes the segment from this key to the next, so the last key's ease has no effect.
    Ease ease = Ease::Linear;
};

template <typename T>
using Keys = std::vector<Key<T>>;

// Maps progress 0..1 to eased progress 0..1. Each curve keeps 0 and 1 fixed, so neighbouring
// segments join without a jump.
float eased(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::In:
            return t * t;
        case Ease::Out:
            return t * (2 - t);
        case Ease::InOut:
            // The halves meet at t = 0.5: 2 * 0.25 = 0.5 and -1 + (4 - 1) * 0.5 = 0.5.
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}

// The value at `frame`: interpolated between the surrounding keys, or held before the first and
// after the last.
template <typename T>
std::optional<T> interpolated(const Keys<T>& keys, int frame) {
    if (keys.empty())
        return {};
    if (frame <= keys.front().frame)
        return keys.front().value;
    // Reaching key i means frame is not before it, and the strict test below puts frame before key
    // i + 1. The two frames therefore differ whenever the division runs, even if other keys share
    // a frame.
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Key<T>& a = keys[i];
        const Key<T>& b = keys[i + 1];
        if (frame < b.frame) {
            // With Ease::In and keys 0 at frame 10 and 100 at frame 20, frame 15 gives t = 0.5 *
            // 0.5 = 0.25 and a value of 25.
            const float t = eased(a.ease, static_cast<float>(frame - a.frame) /
                                              static_cast<float>(b.frame - a.frame));
            return a.value + (b.value - a.value) * t;
        }
    }
    return keys.back().value;
}

// The value of the last key at or before `frame` (the first key's before it).
template <typename T>
std::optional<T> switched(const Keys<T>& keys, int frame) {
    if (keys.empty())
        return {};
    const Key<T>* current = &keys.front();
    // Relies on the list being sorted. Of several keys on one frame the last one wins.
    for (const Key<T>& key : keys) {
        if (key.frame > frame)
            break;
        current = &key;
    }
    return current->value;
}

// Called once per property for each key object. A property that is absent or does not convert adds
// nothing, so the lists of one track can differ in length.
template <typename T, typename Convert>
void addKey(Keys<T>& keys, const rapidjson::Value& key, const char* name, int frame, Ease ease,
            Convert convert) {
    const rapidjson::Value* value = json::member(key, name);
    if (!value)
        return;
    if (auto converted = convert(*value))
        keys.push_back({frame, static_cast<T>(*converted), ease});
}

}  // namespace

// The keys of one node, one list per property. An empty list yields no value in apply, which
// leaves that property of the node as it was.
struct Timeline::Track {
    std::string path;
    Keys<Vec2> position;
    Keys<Vec2> scale;
    Keys<float> rotation;
    Keys<float> opacity;
    Keys<bool> visible;
    Keys<std::string> spriteFrame;

    // Playback stops searching at the first later key, so order matters. The sort is stable to
    // keep file order among keys on one frame, which clamping in parse can also produce.
    void sort() {
        auto byFrame = [](const auto& a, const auto& b) { return a.frame < b.frame; };
        std::stable_sort(position.begin(), position.end(), byFrame);
        std::stable_sort(scale.begin(), scale.end(), byFrame);
        std::stable_sort(rotation.begin(), rotation.end(), byFrame);
        std::stable_sort(opacity.begin(), opacity.end(), byFrame);
        std::stable_sort(visible.begin(), visible.end(), byFrame);
        std::stable_sort(spriteFrame.begin(), spriteFrame.end(), byFrame);
    }

    void apply(Node* node, int frame) const {
        if (auto v = interpolated(position, frame))
            node->setPosition(*v);
        if (auto v = interpolated(scale, frame))
            node->setScale(v->x, v->y);
        if (auto v = interpolated(rotation, frame))
            node->setRotation(*v);
        if (auto v = interpolated(opacity, frame)) {
            // Opacity is interpolated as a float, so it is rounded and clamped before narrowing:
            // halfway from 0 to 255 is 127.5, stored as 128.
            node->setOpacity(static_cast<std::uint8_t>(std::clamp(std::lround(*v), 0L, 255L)));
        }
        if (auto v = switched(visible, frame))
            node->setVisible(*v);
        if (auto v = switched(spriteFrame, frame)) {
            if (auto* sprite = dynamic_cast<Sprite*>(node)) {
                sprite->setSpriteFrame(*v);
            } else if (auto* image = dynamic_cast<ui::ImageView*>(node)) {
                // apply runs on every playing step, so the texture is loaded again only when the
                // name changes.
                if (image->getTextureName() != *v)
                    image->loadTexture(*v, ui::TextureResType::PLIST);
            }
        }
    }
};

// Defined here and not in the header because destroying the unique_ptr elements of tracks_ needs
// the complete Track type.
Timeline::Timeline() = default;
Timeline::~Timeline() = default;

Timeline* Timeline::create(const std::string& file, int index) {
    if (!FileUtils::getInstance().isFileExist(file)) {
        log("LAYOUT: layout file \"%s\" not found, no timeline %d", file.c_str(), index);
        return nullptr;
    }
    return createFromString(FileUtils::getInstance().getStringFromFile(file), index, file);
}

Timeline* Timeline::createFromString(const std::string& text, int index,
                                     const std::string& nameForLogs) {
    auto* timeline = new Timeline();
    if (!timeline->parse(text, index, nameForLogs)) {
        timeline->release();
        return nullptr;
    }
    timeline->autorelease();
    return timeline;
}

// Fails only when the timeline or its length is unusable. Faulty tracks, keys and easing names are
// skipped or defaulted so the rest still plays.
bool Timeline::parse(const std::string& text, int index, const std::string& nameForLogs) {
    rapidjson::Document doc;
    // The iterative parser does not recurse, so deeply nested text cannot exhaust the call stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    const rapidjson::Value* timelines =
        doc.HasParseError() ? nullptr : json::member(doc, "timelines");
    if (!timelines || !timelines->IsArray() || index < 0 ||
        static_cast<rapidjson::SizeType>(index) >= timelines->Size()) {
        log("LAYOUT: \"%s\": no timeline %d", nameForLogs.c_str(), index);
        return false;
    }
    const rapidjson::Value& timeline = (*timelines)[static_cast<rapidjson::SizeType>(index)];
    const rapidjson::Value* fps = json::member(timeline, "fps");
    // A rate that overflows a float would turn the running time into NaN.
    if (fps && fps->IsNumber() && fps->GetDouble() > 0 && std::isfinite(fps->GetFloat()))
        fps_ = fps->GetFloat();
    const rapidjson::Value* length = json::member(timeline, "length");
    if (!length || !length->IsInt() || length->GetInt() < 0) {
        log("LAYOUT: \"%s\": timeline %d has no length", nameForLogs.c_str(), index);
        return false;
    }
    length_ = length->GetInt();
    const rapidjson::Value* tracks = json::member(timeline, "tracks");
    if (!tracks || !tracks->IsArray())
        return true;  // an empty timeline is still a timeline
    for (const auto& trackValue : tracks->GetArray()) {
        const rapidjson::Value* node = json::member(trackValue, "node");
        const rapidjson::Value* keys = json::member(trackValue, "keys");
        if (!node || !node->IsString() || !keys || !keys->IsArray()) {
            log("LAYOUT: \"%s\": timeline %d: a track without node or keys skipped",
                nameForLogs.c_str(), index);
            continue;
        }
        auto track = std::make_unique<Track>();
        track->path = node->GetString();
        for (const auto& key : keys->GetArray()) {
            const rapidjson::Value* frameValue = json::member(key, "frame");
            if (!frameValue || !frameValue->IsInt())
                continue;
            // Needs length_, which is why the length is read before the tracks. With a length of
            // 60, a key at 75 lands on 60.
            const int frame = std::clamp(frameValue->GetInt(), 0, length_);
            Ease ease = Ease::Linear;
            if (auto name = json::member(key, "ease"); name && name->IsString()) {
                if (const auto* info = layout_schema::findEase(name->GetString()))
                    ease = info->ease;
            }
            addKey(track->position, key, "position", frame, ease, json::toVec2);
            addKey(track->scale, key, "scale", frame, ease, json::toScale);
            addKey(track->rotation, key, "rotation", frame, ease, json::toFloat);
            addKey(track->opacity, key, "opacity", frame, ease, json::toByte);
            addKey(track->visible, key, "visible", frame, ease, json::toBool);
            addKey(track->spriteFrame, key, "spriteFrame", frame, ease, json::toString);
        }
        track->sort();
        tracks_.push_back(std::move(track));
    }
    return true;
}

// startFrame_ is also the point a looping play returns to. Without a target apply does nothing,
// and startWithTarget shows the frame later.
void Timeline::gotoFrameAndPlay(int frame, bool loop) {
    startFrame_ = std::clamp(frame, 0, length_);
    time_ = startFrame_;
    loop_ = loop;
    playing_ = true;
    positioned_ = true;
    apply();
}

// loop_ is left alone, so a later resume keeps the last play's loop setting but wraps back to this
// frame.
void Timeline::gotoFrameAndPause(int frame) {
    startFrame_ = std::clamp(frame, 0, length_);
    time_ = startFrame_;
    playing_ = false;
    positioned_ = true;
    apply();
}

void Timeline::resume() {
    if (positioned_)
        playing_ = true;
}

// The tolerance keeps rounding error from showing the previous frame: a time of 11.9995 counts as
// frame 12.
int Timeline::getCurrentFrame() const {
    return static_cast<int>(std::floor(time_ + kFrameEpsilon));
}

void Timeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (positioned_)
        apply();
}

void Timeline::step(float dt) {
    if (!playing_)
        return;
    time_ += static_cast<double>(dt) * fps_;
    if (time_ + kFrameEpsilon >= length_) {
        // A play started on the last frame has no span to repeat, so even a looping one stops.
        // This also keeps fmod from dividing by zero.
        const double span = length_ - startFrame_;
        if (loop_ && span > 0) {
            // The remainder keeps the overshoot and copes with a dt longer than a whole loop. From
            // 10 to 20, a time of 20.5 becomes 10 + 0.501 - 0.001 = 10.5.
            time_ =
                startFrame_ + std::fmod(time_ - startFrame_ + kFrameEpsilon, span) - kFrameEpsilon;
            // Wrapping within the tolerance can land just below the start: 19.9995 becomes 9.9995
            // and is raised to 10.
            if (time_ < startFrame_)
                time_ = startFrame_;
        } else {
            time_ = length_;
            playing_ = false;
        }
    }
    apply();
}

// Sets the position directly and leaves playing_ and startFrame_ unchanged.
void Timeline::update(float t) {
    time_ = std::clamp(static_cast<double>(t), 0.0, 1.0) * length_;
    positioned_ = true;
    apply();
}

void Timeline::apply() {
    if (!target_)
        return;
    const int frame = getCurrentFrame();
    for (const auto& track : tracks_) {
        // The path is looked up on every apply, so no node pointer is kept that could outlive its
        // node. A path with no match is skipped.
        if (Node* node = NodePath::findChild(target_, track->path))
            track->apply(node, frame);
    }
}

}  // namespace engine
