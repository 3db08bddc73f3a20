// Pads plugged in and pulled out while SDL's event loop runs: SDL's virtual joysticks on the
// dummy video driver, their events read by SDL_PollEvent as the window's loop reads them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/SdlGamepads.h"
#include "engine/core/Log.h"
#include "engine/input/EventDispatcher.h"

namespace {

using Queued = engine::EventDispatcher::Queued;

class SdlGamepadsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        pads_ = std::make_unique<engine::SdlGamepads>(dispatcher_);
        ASSERT_TRUE(pads_->start());
        engine::setLogSink([this](const std::string& line) { log_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        for (SDL_Joystick* stick : sticks_) SDL_JoystickClose(stick);
        pads_.reset();
        SDL_Quit();
    }

    // A pad with SDL's game controller layout, plugged in; its device index.
    int plugIn() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        sticks_.push_back(SDL_JoystickOpen(index));
        return index;
    }
    // Runs the event loop as the window does, a few rounds so that SDL updates its pads.
    void pump() {
        for (int round = 0; round < 3; ++round) {
            SDL_JoystickUpdate();
            SDL_Event event;
            while (SDL_PollEvent(&event)) pads_->handle(event);
        }
    }
    // What the dispatcher would deliver next, as recording lines, then forgets it.
    std::vector<std::string> queued() {
        std::vector<std::string> lines;
        for (const Queued& q : dispatcher_.getQueuedInput()) {
            if (q.kind == Queued::Kind::PadButton) {
                lines.push_back(std::string(q.pressed ? "paddown " : "padup ") +
                                std::string(engine::padButtonName(q.padButton)));
            } else if (q.kind == Queued::Kind::PadAxis) {
                lines.push_back("padaxis " + std::string(engine::padAxisName(q.padAxis)) + " " +
                                std::to_string(static_cast<int>(q.value * 100)));
            }
        }
        dispatcher_.clearQueuedInput();
        return lines;
    }
    bool logged(const std::string& part) const {
        for (const std::string& line : log_) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    engine::EventDispatcher dispatcher_;
    std::unique_ptr<engine::SdlGamepads> pads_;
    std::vector<SDL_Joystick*> sticks_;
    std::vector<std::string> log_;
};

using Lines = std::vector<std::string>;

TEST_F(SdlGamepadsTest, APadPluggedInIsTakenAndPullingItOutLetsGoOfWhatItHeld) {
    plugIn();
    pump();
    EXPECT_EQ(pads_->count(), 1u);
    EXPECT_TRUE(logged("PAD: Test pad connected (1 in all)"));

    SDL_JoystickSetVirtualButton(sticks_[0], SDL_CONTROLLER_BUTTON_A, 1);
    pump();
    SDL_JoystickSetVirtualAxis(sticks_[0], SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pump();
    EXPECT_EQ(queued(), (Lines{"paddown a", "padaxis leftx -100"}));

    // Jitter about the middle passes nothing on.
    SDL_JoystickSetVirtualAxis(sticks_[0], SDL_CONTROLLER_AXIS_LEFTX, 0);
    pump();
    queued();
    for (const Sint16 wobble : {3000, -2500, 4000, -7000}) {
        SDL_JoystickSetVirtualAxis(sticks_[0], SDL_CONTROLLER_AXIS_LEFTY, wobble);
        pump();
    }
    EXPECT_EQ(queued(), Lines{});

    SDL_JoystickClose(sticks_[0]);
    sticks_.clear();
    ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
    pump();
    EXPECT_EQ(pads_->count(), 0u);
    EXPECT_TRUE(logged("PAD: Test pad removed (0 left)"));
    EXPECT_EQ(queued(), (Lines{"padup a"}));
}

TEST_F(SdlGamepadsTest, SeveralPadsAllActAsOne) {
    plugIn();
    plugIn();
    pump();
    ASSERT_EQ(pads_->count(), 2u);
    SDL_JoystickSetVirtualButton(sticks_[0], SDL_CONTROLLER_BUTTON_B, 1);
    pump();
    SDL_JoystickSetVirtualButton(sticks_[1], SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualButton(sticks_[1], SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    pump();
    // B is one press while either pad holds it.
    EXPECT_EQ(queued(), (Lines{"paddown b", "paddown rightshoulder"}));
    SDL_JoystickSetVirtualButton(sticks_[0], SDL_CONTROLLER_BUTTON_B, 0);
    pump();
    EXPECT_EQ(queued(), Lines{});
    SDL_JoystickSetVirtualButton(sticks_[1], SDL_CONTROLLER_BUTTON_B, 0);
    pump();
    EXPECT_EQ(queued(), Lines{"padup b"});
    // A window that loses the input lets go of the rest.
    pads_->releaseAll();
    EXPECT_EQ(queued(), Lines{"padup rightshoulder"});
}

}  // namespace
