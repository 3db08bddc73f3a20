#pragma once

#include "engine/audio/RecordingAudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/View.h"
#include "engine/storage/KeyValueStore.h"

// The director of a benchmark run, with nothing of the last run left: a view at the design size,
// an empty in-memory store and the recording audio engine.
inline engine::Director* resetHeadlessDirector() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::View* view = engine::View::create();
    view->setFrameSize(640, 1136);
    director->setView(view);
    engine::KeyValueStore::getInstance().openInMemory();
    engine::RecordingAudioEngine::install();
    return director;
}
