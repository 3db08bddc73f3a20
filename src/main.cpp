// The bubble executable: reads the command line, picks the back end and hands control to the
// application object.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "app/CommandLine.h"
#include "app/ImportCommand.h"
#include "editor/DesignerMode.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/backend/WindowRunner.h"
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
    if (!options.dataDir.empty())
        engine::Device::setDataDirectory(options.dataDir);
    if (!options.importLevels.empty())
        return ImportCommand::run(options.importLevels, stdout, stderr);

    engine::RunScript script;
    if (!options.makeRunScript(script, error))
        return usageError(error);

    DesignerMode::setEnabled(options.designer);
    if (!options.lang.empty())
        engine::Device::setLanguageOverride(options.lang);
    // A headless run makes no sound unless asked to.
    if (options.headless)
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);

    int status = 0;
    {
        AppDelegate app;
        app.setStartLevel(static_cast<int>(options.level));
        status = options.headless ? engine::HeadlessRunner::run(app, script)
                                  : engine::WindowRunner::run(app, script);
    }
    engine::View* view = engine::Director::getInstance()->getView();
    if (!options.headless && (!view || view->isHeadless())) {
        std::fputs(
            "bubble: no window could be opened (is there a display?); --headless runs "
            "without one\n",
            stderr);
    }
    SDL_Quit();
    return status;
}
