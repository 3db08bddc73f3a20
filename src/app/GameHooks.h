#pragma once

// Hands the layers below the app what they show or open but do not build: the booster shop to
// the data store (DataCenter's shop opener), the dialogs, hints and refusals to the play layer
// (PlayScreens) and the scene changes to the screens (ScreenNavigation). Called at start-up.
void installGameHooks();
