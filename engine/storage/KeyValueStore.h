#pragma once

#include <map>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// String values under string keys. File-backed, every set is its own committed SQLite
// transaction, so a crash never leaves a half-written value; otherwise the values live in
// memory only (the default, and what tests use).
class KeyValueStore {
public:
    static KeyValueStore& getInstance();

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (or creates, with its folders) the store file. On failure logs, switches to an
    // empty in-memory store and returns false; the file is left untouched.
    bool openFile(const std::string& path);
    // Drops any file connection and starts an empty in-memory store.
    void openInMemory();
    bool isFileBacked() const { return db_ != nullptr; }
    // Closes the file (if any); the store is then empty and in memory.
    void close();

    // Values may hold any bytes, including quotes and zero bytes.
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

private:
    bool prepareStatements();
    void finalizeStatements();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::map<std::string, std::string> memory_;
};

}  // namespace engine
