// save_crash write DIR SEED               applies the changes of SEED to DIR's save, one after
//                                         the other, printing each number once it is saved,
//                                         until it is killed
// save_crash break DIR                    stores an unreadable record in DIR's save
// save_crash check DIR START SEED LAST    opens DIR's save as the next start of the game does
//                                         and checks it against START (a copy of the save
//                                         file taken before the writer ran): the record must
//                                         be the one after change LAST or LAST + 1, and the
//                                         copy of an unreadable record must hold only that.
// Exit code 0 when all is well, 1 with a message when the check fails, 2 on bad usage.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SaveSequence.h"
#include "data/GameConstants.h"
#include "app/SaveFolder.h"
#include "data/DataCenter.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/storage/KeyValueStore.h"

namespace {

constexpr const char* kBrokenRecord = "{\"currentLevel\":7,\"coinNum\":";

int usage() {
    std::fputs("usage: save_crash write DIR SEED | break DIR | check DIR START SEED LAST\n",
               stderr);
    return 2;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "save_crash: %s\n", message.c_str());
    return 1;
}

int write(const std::string& folder, unsigned seed) {
    SaveFolder save;
    if (save.open(folder) != SaveFolder::Opened::Saving)
        return fail("cannot open the save in " + folder);
    DataCenter::getInstance()->loadData();
    const SaveSequence sequence(seed);
    for (int index = 1;; ++index) {
        sequence.apply(index);
        std::printf("%d\n", index);
        std::fflush(stdout);
    }
}

int breakRecord(const std::string& folder) {
    SaveFolder save;
    if (save.open(folder) != SaveFolder::Opened::Saving)
        return fail("cannot open the save in " + folder);
    engine::KeyValueStore::getInstance().setStringForKey(BUBBLE_SAVE_KEY, kBrokenRecord);
    return 0;
}

int check(const std::string& folder, const std::string& start, unsigned seed, int last) {
    engine::KeyValueStore& store = engine::KeyValueStore::getInstance();
    if (!store.openSnapshot(start))
        return fail("cannot read the copy " + start);
    const std::string before = store.getStringForKey(BUBBLE_SAVE_KEY);
    const std::string copyBefore = store.getStringForKey(DataCenter::UNREADABLE_SAVE_KEY);
    const SaveSequence sequence(seed);
    const bool brokenBefore = SaveSequence::isUnreadable(before);
    const std::vector<std::string> records = sequence.records(before, last + 1);

    SaveFolder save;
    if (save.open(folder) != SaveFolder::Opened::Saving)
        return fail("the next start cannot open the save");
    const std::string after = store.getStringForKey(BUBBLE_SAVE_KEY);
    const std::string copyAfter = store.getStringForKey(DataCenter::UNREADABLE_SAVE_KEY);
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            return fail("the save was taken for damaged: " + entry.path().string());
    }
    if (after != records[static_cast<std::size_t>(last)] &&
        after != records[static_cast<std::size_t>(last) + 1]) {
        return fail("after change " + std::to_string(last) + " the save holds '" + after +
                    "', neither the record before nor after the next change");
    }
    if (after != before) {
        DataCenter::resetForTests();
        DataCenter::getInstance()->loadData();
        if (DataCenter::getInstance()->buildSaveRecord() != after)
            return fail("the saved record does not load back to itself: '" + after + "'");
    }
    // The copy keeps an unreadable record, never a good one, and is there once the record
    // that was unreadable has been replaced.
    const bool copyKept = copyAfter == copyBefore || (brokenBefore && copyAfter == before);
    if (!copyKept || (brokenBefore && after != before && copyAfter != before))
        return fail("the unreadable record's copy holds '" + copyAfter + "'");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The same changes must make the same records in the writer and the checker.
    engine::Device::setClockOverride(1'700'000'000);
    engine::Device::setLanguageOverride("en");
    if (args.size() == 3 && args[0] == "write")
        return write(args[1], static_cast<unsigned>(std::strtoul(args[2].c_str(), nullptr, 10)));
    if (args.size() == 2 && args[0] == "break")
        return breakRecord(args[1]);
    if (args.size() == 5 && args[0] == "check") {
        engine::setLogSink([](const std::string&) {});
        return check(args[1], args[2],
                     static_cast<unsigned>(std::strtoul(args[3].c_str(), nullptr, 10)),
                     std::atoi(args[4].c_str()));
    }
    return usage();
}
