#pragma once

#include <string>
#include <vector>

// A player's session as a fixed sequence of changes, each saved once through DataCenter: level
// starts, wins of every result and the sound switches, chosen by a seed. The writer applies
// them to the save in a data folder; the checker applies the same ones in memory to know every
// record the writer can have left.
class SaveSequence {
public:
    explicit SaveSequence(unsigned seed) : seed_(seed) {}

    // Applies change number `index` (from 1) to the running DataCenter.
    void apply(int index) const;
    // The record text before any change (what `stored` loads to) and after each of the
    // first `count` changes, computed in an in-memory store.
    std::vector<std::string> records(const std::string& stored, int count) const;
    // Whether the game would take `stored` for unreadable (and keep a copy of it).
    static bool isUnreadable(const std::string& stored);

private:
    unsigned seed_;
};
