#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

namespace engine {

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return instance;
}

KeyValueStore::~KeyValueStore() {
    close();
}

bool KeyValueStore::openFile(const std::string& path) {
    close();
    std::error_code error;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);

    int status =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // sqlite3_open_v2 may succeed on paths it cannot use; the first statement tells.
    if (status == SQLITE_OK) {
        sqlite3_busy_timeout(db_, 2000);
        status =
            sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)",
                         nullptr, nullptr, nullptr);
    }
    if (status != SQLITE_OK || !prepareStatements()) {
        log("STORE: cannot open \"%s\" (%s), keeping values in memory only", path.c_str(),
            db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(status));
        close();
        return false;
    }
    return true;
}

bool KeyValueStore::prepareStatements() {
    constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
    constexpr const char* kUpsert =
        "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = ?2";
    constexpr const char* kDelete = "DELETE FROM kv WHERE key = ?1";
    return sqlite3_prepare_v2(db_, kSelect, -1, &select_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, kUpsert, -1, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v2(db_, kDelete, -1, &remove_, nullptr) == SQLITE_OK;
}

void KeyValueStore::finalizeStatements() {
    for (sqlite3_stmt** statement : {&select_, &upsert_, &remove_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
}

void KeyValueStore::openInMemory() {
    close();
}

void KeyValueStore::close() {
    finalizeStatements();
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
    memory_.clear();
}

namespace {

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

}  // namespace

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) {
    if (!db_) {
        auto found = memory_.find(key);
        return found == memory_.end() ? defaultValue : found->second;
    }
    std::string result = defaultValue;
    bindText(select_, 1, key);
    int status = sqlite3_step(select_);
    if (status == SQLITE_ROW) {
        const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 0));
        int length = sqlite3_column_bytes(select_, 0);
        result = text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
    } else if (status != SQLITE_DONE) {
        log("STORE: reading \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return result;
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    if (!db_) {
        memory_[key] = value;
        return;
    }
    // Outside an explicit transaction each statement commits on its own.
    bindText(upsert_, 1, key);
    bindText(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        log("STORE: writing \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    if (!db_) {
        memory_.erase(key);
        return;
    }
    bindText(remove_, 1, key);
    if (sqlite3_step(remove_) != SQLITE_DONE) {
        log("STORE: deleting \"%s\" failed: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(remove_);
    sqlite3_clear_bindings(remove_);
}

}  // namespace engine
