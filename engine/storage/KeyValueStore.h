#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace engine {

// String values under string keys, held in memory and, when a file is open, written through
// to it: every set is one committed SQLite transaction, so a crash never leaves a
// half-written value. Reads never touch the file after the open. A write the file refuses
// (read-only, full, locked by another program) stays pending: it is said once, the value
// stays in memory, and the next set or flush() writes every pending value again.
class KeyValueStore {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    static KeyValueStore& getInstance();

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates, with its folders) the store file and reads every value. A file that
    // is not a database, a damaged one, or one whose schema is not the store's own (its one
    // table of another shape, a view, a trigger, anything more), is moved aside beside it as
    // "NAME.damaged-YYYYMMDD-HHMMSS" (UTC) and a fresh store is started in its place. A file
    // the folder will not take yet (read-only, full) is made once it can; until then the
    // values wait in memory. On any other failure (a file that is there but cannot be read)
    // logs, switches to an empty in-memory store and returns false; the file is left
    // untouched.
    bool openFile(const std::string& path);
    // Reads every value of the file and leaves it closed: the values live in memory only and
    // nothing is ever written back (a run that does not own the data folder). False, with an
    // empty store, when the file cannot be read; a missing file is an empty store.
    bool openSnapshot(const std::string& path);
    // Drops any file connection and starts an empty in-memory store.
    void openInMemory();
    bool isFileBacked() const { return !path_.empty(); }
    // Writes what is pending, closes the file (if any); the store is then empty and in memory.
    void close();

    // Values may hold any bytes, including quotes and zero bytes.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    // Sets every pair in one transaction: the file holds all of them or none.
    void setStringsForKeys(const Pairs& pairs);
    void deleteValueForKey(const std::string& key);
    // Every key and its value (a recorded session starts from a copy of them).
    const std::map<std::string, std::string>& entries() const { return values_; }

    // Whether some value has not reached the file yet.
    bool hasPendingWrites() const { return !path_.empty() && !pending_.empty(); }
    // Writes every pending value in one transaction; true when nothing is left pending.
    bool flush();
    // How many transactions have reached the file since the process started (a host that
    // copies the file elsewhere, as the browser's storage, copies it when this moves).
    unsigned long getCommittedWrites() const { return committedWrites_; }
    // Gives up every value the file has not taken: they stay in memory for this run, and
    // nothing writes them later (a caller that has said they were not stored).
    void forgetPending();

private:
    enum class OpenStatus { Ready, Damaged, Failed };

    // Connects and reads every value; `why` says what failed.
    OpenStatus connect(const std::string& path, std::string& why);
    bool moveAside(const std::string& path, const std::string& why);
    bool readAll(sqlite3* db, std::map<std::string, std::string>& values) const;
    bool writePending();
    void disconnect();

    sqlite3* db_ = nullptr;
    std::string path_;
    std::map<std::string, std::string> values_;
    // Keys whose value (or absence, for deleted ones) the file does not hold yet.
    std::set<std::string> pending_;
    bool failing_ = false;
    unsigned long committedWrites_ = 0;
    std::string lastError_;
};

}  // namespace engine
