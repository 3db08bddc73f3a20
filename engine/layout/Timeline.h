#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Vec2.h"
#include "engine/layout/LayoutSchema.h"

namespace engine {

// A layout file's key-frame animation, run as an action on the layout's root; its tracks name
// nodes below the root by path ("Panel_root/Image_dog"). Nothing moves until gotoFrameAndPlay
// or gotoFrameAndPause. It never finishes on its own: a non-looping play stops on the last
// frame and stays ready to be played again.
class Timeline : public Action {
public:
    // The index-th timeline of a layout file; null (and a log line) when there is none.
    static Timeline* create(const std::string& file, int index);
    static Timeline* createFromString(const std::string& text, int index,
                                      const std::string& nameForLogs);

    // Shows `frame` at once (clamped to 0..length) and plays on from it; a looping play goes
    // back to `frame` when it reaches the length.
    void gotoFrameAndPlay(int frame) { gotoFrameAndPlay(frame, false); }
    void gotoFrameAndPlay(int frame, bool loop);
    // Shows `frame` and stops there.
    void gotoFrameAndPause(int frame);
    void pause() { playing_ = false; }
    void resume();
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    int getCurrentFrame() const;
    // The length in frames.
    int getDuration() const { return length_; }
    float getTimeSpeedFps() const { return fps_; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // t in [0, 1] across the whole length.
    void update(float t) override;
    bool isDone() const override { return false; }

private:
    struct Track;

    Timeline();
    ~Timeline() override;
    bool parse(const std::string& text, int index, const std::string& nameForLogs);
    void apply();

    float fps_ = layout_schema::kDefaultFps;
    int length_ = 0;
    std::vector<std::unique_ptr<Track>> tracks_;
    double time_ = 0;  // in frames
    int startFrame_ = 0;
    bool playing_ = false;
    bool loop_ = false;
    bool positioned_ = false;  // a goto has chosen a frame to show
};

}  // namespace engine
