#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/DataCenter.h"
#include "engine/device/Device.h"
#include "engine/resource/FileUtils.h"
#include "engine/storage/KeyValueStore.h"
#include "services/MobClickCpp.h"
#include "services/RecordingAnalyticsSink.h"

// A fresh player on an empty in-memory store, a fixed clock, English, and a recording
// analytics sink.
class DataFixture : public ::testing::Test {
protected:
    static constexpr long kNow = 1'700'000'000;

    void SetUp() override {
        engine::KeyValueStore::getInstance().openInMemory();
        engine::FileUtils::getInstance().resetForTests();
        engine::Device::setClockOverride(kNow);
        engine::Device::setLanguageOverride("en");
        auto sink = std::make_unique<umeng::RecordingAnalyticsSink>();
        analytics = sink.get();
        umeng::MobClickCpp::setSink(std::move(sink));
        DataCenter::resetForTests();
    }

    void TearDown() override {
        umeng::MobClickCpp::setSink(nullptr);
        engine::Device::clearClockOverride();
        engine::Device::clearLanguageOverride();
        engine::KeyValueStore::getInstance().openInMemory();
        engine::FileUtils::getInstance().resetForTests();
        DataCenter::resetForTests();
    }

    static DataCenter* data() { return DataCenter::getInstance(); }
    static engine::KeyValueStore& store() { return engine::KeyValueStore::getInstance(); }
    static std::string saved() { return store().getStringForKey("BUBBLE_DATA", ""); }

    // A new run of the game over the same store.
    static DataCenter* restart() {
        DataCenter::resetForTests();
        DataCenter::getInstance()->loadData();
        return DataCenter::getInstance();
    }

    // A new run that starts from `record` as the stored save.
    static DataCenter* restartWith(const std::string& record) {
        store().setStringForKey("BUBBLE_DATA", record);
        return restart();
    }

    umeng::RecordingAnalyticsSink* analytics = nullptr;
};
