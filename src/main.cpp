// The bubble executable: reads the command line, picks the back end and hands control to the
// application object.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/ImportCommand.h"
#include "app/SaveFolder.h"
#include "app/SessionFiles.h"
#include "editor/DesignerMode.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/backend/SessionRecorder.h"
#include "engine/backend/SessionRecording.h"
#include "engine/backend/SessionReplay.h"
#include "engine/backend/WindowRunner.h"
#ifdef __EMSCRIPTEN__
#include "engine/backend/WebRunner.h"
#endif
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/device/Device.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"

namespace {

constexpr int kBadUsage = 2;

int usageError(const std::string& message) {
    std::fprintf(stderr, "bubble: %s\nTry 'bubble --help' for the options.\n", message.c_str());
    return kBadUsage;
}

}  // namespace

int main(int argc, char** argv) {
    engine::Device::setDataFolderName(AppDelegate::kDataFolderName);
    engine::SessionRecording::setMarker(AppDelegate::kRecordingMarker);
    CommandLine options;
    std::string error;
    if (!CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        return usageError(error);
    }
    if (options.help) {
        std::fputs(CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(CommandLine::versionText().c_str(), stdout);
        return 0;
    }
    // A replay starts where the recorded session started, in a data folder of its own.
    engine::SessionRecording recording;
    ReplayFolder replayFolder;
    const bool replaying = !options.replayFile.empty();
    if (replaying) {
        if (!session_files::readRecording(options.replayFile, recording, error))
            return usageError(error);
        if (!options.takeStartOptions(recording.options, error)) {
            return usageError(options.replayFile + ":" + std::to_string(recording.optionsLine) +
                              ": " + error);
        }
        if (!replayFolder.prepare(options.dataDir, error))
            return usageError(error);
        options.dataDir = replayFolder.path();
    }
    if (!options.dataDir.empty())
        engine::Device::setDataDirectory(options.dataDir);
    if (!options.importLevels.empty())
        return ImportCommand::run(options.importLevels, stdout, stderr);
#ifdef __EMSCRIPTEN__
    // A page has no files to record to or replay from, and always shows the game.
    if (options.headless || replaying || !options.recordFile.empty())
        return usageError("--headless, --record and --replay are not available in a browser");
#endif

    engine::RunScript script;
    if (!options.makeRunScript(script, error))
        return usageError(error);
    if (replaying && !options.fitToRecording(recording, script, error))
        return usageError(error);

    // A second copy of the game with a window brings the running one's to the front and ends,
    // as a desktop application does; where it cannot, it plays on and says it will not save.
    if (!options.headless && !replaying &&
        SaveFolder::bringRunningGameToFront(engine::Device::getDataDirectory())) {
        std::fputs("bubble: the game is already running on this data folder; its window is in "
                   "front\n",
                   stderr);
        return 0;
    }
    DesignerMode::setEnabled(options.designer);
    if (!options.lang.empty())
        engine::Device::setLanguageOverride(options.lang);
    // A fresh deal every launch unless a seed is asked for (a replay takes its own below).
    engine::Random::seed(options.seed ? *options.seed : engine::Random::freshSeed());
    if (replaying) {
        if (recording.version != BUBBLE_VERSION) {
            engine::log("REPLAY: recorded by bubble %s, played by bubble %s; it may run otherwise",
                        recording.version.c_str(), BUBBLE_VERSION);
        }
        engine::SessionReplay::setUp(recording);
    }
    engine::SessionRecorder recorder;
    if (!options.recordFile.empty()) {
        if (!session_files::mayRecordTo(options.recordFile, engine::Device::getDataDirectory(),
                                        error) ||
            !recorder.open(options.recordFile, error))
            return usageError(error);
        recorder.header().version = BUBBLE_VERSION;
        recorder.header().options = options.startOptions();
        recorder.start();
        script.recorder = &recorder;
    }
    // A headless run makes no sound unless asked to.
    if (options.headless)
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);

    auto app = std::make_unique<AppDelegate>();
    app->setStartLevel(static_cast<int>(options.level));
    if (script.recorder)
        app->keepStartOfStore(&recorder.header().store);
    if (replaying)
        app->startStoreWith(&recording.store);
#ifdef __EMSCRIPTEN__
    // The browser calls the game's frames after main() has returned.
    return engine::WebRunner::start(std::move(app), script);
#else
    const int status = options.headless ? engine::HeadlessRunner::run(*app, script)
                                        : engine::WindowRunner::run(*app, script);
    app.reset();
    engine::View* view = engine::Director::getInstance()->getView();
    if (!options.headless && (!view || view->isHeadless())) {
        std::fputs(
            "bubble: no window could be opened (is there a display?); --headless runs "
            "without one\n",
            stderr);
    }
    SDL_Quit();
    return status;
#endif
}
