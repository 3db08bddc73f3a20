#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace engine {

namespace {

// Long enough for another program's short write at start-up, short enough that a save the
// file refuses does not hold up a frame for long: a refused save is retried later anyway.
constexpr int kOpenBusyMilliseconds = 2000;
constexpr int kWriteBusyMilliseconds = 100;

// Extended result codes keep the primary code in their low byte: 267, a kind of SQLITE_CORRUPT,
// masks to 11, which is SQLITE_CORRUPT itself.
bool isDamage(int status) {
    const int primary = status & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The explicit length keeps zero bytes inside the text, and SQLITE_TRANSIENT makes SQLite take its
// own copy.
void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

// The store's one table, as SQLite keeps its definition.
constexpr const char* kTable = "kv(key TEXT PRIMARY KEY, value TEXT)";

// What, besides the store's own table, the file's schema holds (another shape of "kv", a view,
// a trigger, an index, another table), or "" when it is the store's own. A file with no table
// yet is the store's own too: the store makes its table when it can write.
std::string foreignSchema(sqlite3* db) {
    sqlite3_stmt* select = nullptr;
    // SQLite's own objects (the primary key's index) are all named sqlite_...
    if (sqlite3_prepare_v2(db,
                           "SELECT type, name, sql FROM sqlite_master "
                           "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid",
                           -1, &select, nullptr) != SQLITE_OK) {
        return "";  // the read that follows says what is wrong
    }
    const std::string own = std::string("CREATE TABLE ") + kTable;
    std::string foreign;
    while (foreign.empty() && sqlite3_step(select) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        const auto* sql = reinterpret_cast<const char*>(sqlite3_column_text(select, 2));
        if (!type || !name || std::string(type) != "table" || std::string(name) != "kv" || !sql ||
            sql != own) {
            foreign = std::string("its schema is not the save's: ") + (type ? type : "?") + " " +
                      (name ? name : "?") + (sql ? std::string(" ") + sql : "");
        }
    }
    sqlite3_finalize(select);
    return foreign;
}

// A free name beside `path` that says when the damaged file was found.
std::filesystem::path asideName(const std::filesystem::path& path) {
    const std::string base = path.string() + ".damaged-" + Device::utcStamp(Device::now());
    std::filesystem::path candidate = base;
    std::error_code error;
    // The first try has no number, then come "-2", "-3" and so on. If exists() itself fails it
    // returns false, which ends the loop with the current candidate.
    for (int n = 2; std::filesystem::exists(candidate, error); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Opens `path` for reading and writing, creating the file and its table when missing. A disk
// that is only readable still gives a connection that reads. On failure `status` and `why`
// say what went wrong.
sqlite3* openConnection(const std::string& path, int busyMilliseconds, int& status,
                        std::string& why) {
    sqlite3* db = nullptr;
    status =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // sqlite3_open_v2 may succeed on paths it cannot use; the first statement tells.
    if (status == SQLITE_OK) {
        sqlite3_busy_timeout(db, busyMilliseconds);
        status = sqlite3_exec(db, (std::string("CREATE TABLE IF NOT EXISTS ") + kTable).c_str(),
                              nullptr, nullptr, nullptr);
        if ((status & 0xff) == SQLITE_READONLY)
            status = SQLITE_OK;
    }
    if (status == SQLITE_OK)
        return db;
    if (db)
        status = sqlite3_extended_errcode(db);
    why = db ? sqlite3_errmsg(db) : sqlite3_errstr(status);
    sqlite3_close(db);
    return nullptr;
}

bool execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return instance;
}

KeyValueStore::~KeyValueStore() {
    close();
}

KeyValueStore::OpenStatus KeyValueStore::connect(const std::string& path, std::string& why) {
    int status = SQLITE_OK;
    sqlite3* db = openConnection(path, kOpenBusyMilliseconds, status, why);
    if (!db)
        return isDamage(status) ? OpenStatus::Damaged : OpenStatus::Failed;
    why = foreignSchema(db);
    if (!why.empty()) {
        sqlite3_close(db);
        return OpenStatus::Damaged;
    }
    std::map<std::string, std::string> values;
    if (!readAll(db, values)) {
        why = sqlite3_errmsg(db);
        const bool damaged = isDamage(sqlite3_extended_errcode(db));
        sqlite3_close(db);
        return damaged ? OpenStatus::Damaged : OpenStatus::Failed;
    }
    sqlite3_busy_timeout(db, kWriteBusyMilliseconds);
    db_ = db;
    values_ = std::move(values);
    return OpenStatus::Ready;
}

// Adds rows to `values` as they come, so after a false return the map may be partly filled and the
// caller must discard it.
bool KeyValueStore::readAll(sqlite3* db, std::map<std::string, std::string>& values) const {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &select, nullptr) != SQLITE_OK)
        return false;
    int status = SQLITE_ROW;
    while ((status = sqlite3_step(select)) == SQLITE_ROW) {
        // Read as blobs with byte counts, so zero bytes survive. SQLite gives a null pointer for
        // NULL and for zero-length values alike; both become an empty string.
        const auto* key = static_cast<const char*>(sqlite3_column_blob(select, 0));
        const int keyLength = sqlite3_column_bytes(select, 0);
        const auto* text = static_cast<const char*>(sqlite3_column_blob(select, 1));
        const int length = sqlite3_column_bytes(select, 1);
        values[key ? std::string(key, static_cast<std::size_t>(keyLength)) : std::string()] =
            text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
    }
    sqlite3_finalize(select);
    // The loop also ends on an error or a lock; only SQLITE_DONE means that the last row was
    // reached.
    return status == SQLITE_DONE;
}

bool KeyValueStore::moveAside(const std::string& path, const std::string& why) {
    // The player's progress is in there somewhere: keep the file for whoever can mend it.
    const std::filesystem::path aside = asideName(path);
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    if (error) {
        log("STORE: \"%s\" is damaged (%s) and cannot be moved aside (%s)", path.c_str(),
            why.c_str(), error.message().c_str());
        return false;
    }
    std::error_code noJournal;
    // A rollback journal belongs to the damaged file. Left behind, SQLite could replay it into the
    // fresh database of the same name. Often there is none, so the error is ignored.
    std::filesystem::rename(path + "-journal", aside.string() + "-journal", noJournal);
    log("STORE: \"%s\" is damaged (%s); kept it as \"%s\" and started a fresh save", path.c_str(),
        why.c_str(), aside.c_str());
    return true;
}

bool KeyValueStore::openFile(const std::string& path) {
    // Pending values of the previous file are written before anything of the new one is touched.
    close();
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty())
        std::filesystem::create_directories(parent, error);

    std::string why;
    OpenStatus status = connect(path, why);
    // One retry only: if the file cannot be moved, or the fresh one fails too, the code below
    // decides.
    if (status == OpenStatus::Damaged && moveAside(path, why))
        status = connect(path, why);
    if (status == OpenStatus::Ready) {
        path_ = path;
        return true;
    }
    // A folder that takes no new file yet (read-only, full) holds no save to lose: every value
    // waits for it. A file that is there but cannot be read is never written over.
    const bool folderOnly = !std::filesystem::exists(path, error) &&
                            std::filesystem::is_directory(parent.empty() ? "." : parent, error);
    if (status == OpenStatus::Failed && folderOnly) {
        path_ = path;
        // Starting as failing makes flush() stay quiet about further refusals and report the first
        // save that works. db_ is still null, so each flush tries to create the file.
        failing_ = true;
        log("STORE: cannot make \"%s\" (%s); the values are kept and saved once it can",
            path.c_str(), why.c_str());
        return true;
    }
    log("STORE: cannot open \"%s\" (%s), keeping values in memory only", path.c_str(), why.c_str());
    return false;
}

bool KeyValueStore::openSnapshot(const std::string& path) {
    close();
    std::error_code error;
    // A missing file counts as success with no values; being unable to tell whether it exists does
    // not.
    if (!std::filesystem::exists(path, error))
        return !error;
    sqlite3* db = nullptr;
    bool read = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
    if (read) {
        sqlite3_busy_timeout(db, kOpenBusyMilliseconds);
        // Neither path_ nor db_ is set, so later setters change memory only.
        read = readAll(db, values_);
    }
    if (!read) {
        log("STORE: cannot read \"%s\" (%s)", path.c_str(), sqlite3_errmsg(db));
        values_.clear();
    }
    sqlite3_close(db);
    return read;
}

void KeyValueStore::openInMemory() {
    close();
}

void KeyValueStore::disconnect() {
    // sqlite3_close refuses a handle with open statements, so readAll() and writePending()
    // finalize theirs before returning. A null handle is accepted.
    sqlite3_close(db_);
    db_ = nullptr;
}

void KeyValueStore::close() {
    // The last try to save must come before path_ and pending_ are cleared. If it fails, the
    // changes are logged and dropped.
    if (hasPendingWrites() && !flush()) {
        log("STORE: closing with unsaved changes (%zu keys) to \"%s\"", pending_.size(),
            path_.c_str());
    }
    disconnect();
    path_.clear();
    values_.clear();
    pending_.clear();
    failing_ = false;
}

std::string KeyValueStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) {
    auto found = values_.find(key);
    return found == values_.end() ? defaultValue : found->second;
}

void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    setStringsForKeys({{key, value}});
}

void KeyValueStore::setStringsForKeys(const Pairs& pairs) {
    // Only the key is queued, and its value is looked up at write time. Setting "a" to 1 and then
    // to 2 in one call leaves one pending key and writes 2.
    for (const auto& [key, value] : pairs) {
        values_[key] = value;
        if (!path_.empty())
            pending_.insert(key);
    }
    flush();
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    values_.erase(key);
    // Queued even if the key was not in memory; deleting a row that does not exist succeeds.
    if (!path_.empty())
        pending_.insert(key);
    flush();
}

bool KeyValueStore::flush() {
    if (!hasPendingWrites())
        return true;
    // A connection that met a read-only disk stays read-only: start a new one.
    if (failing_ || !db_) {
        disconnect();
        int status = SQLITE_OK;
        db_ = openConnection(path_, kWriteBusyMilliseconds, status, lastError_);
    }
    if (writePending()) {
        if (failing_)
            log("STORE: saving to \"%s\" again", path_.c_str());
        failing_ = false;
        pending_.clear();
        return true;
    }
    // Only the first of a run of failures is logged. pending_ is left whole, so the next flush()
    // writes these keys along with any new ones.
    if (!failing_) {
        log("STORE: cannot save to \"%s\" (%s); the changes are kept and saved once it can",
            path_.c_str(), lastError_.c_str());
    }
    failing_ = true;
    return false;
}

void KeyValueStore::forgetPending() {
    pending_.clear();
    failing_ = false;
}

bool KeyValueStore::writePending() {
    if (!db_)
        return false;  // lastError_ says why the connection failed
    if (!execute(db_, "BEGIN IMMEDIATE")) {
        lastError_ = sqlite3_errmsg(db_);
        return false;
    }
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    bool written =
        sqlite3_prepare_v2(db_,
                           "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = ?2",
                           -1, &upsert, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, "DELETE FROM kv WHERE key = ?1", -1, &remove, nullptr) == SQLITE_OK;
    for (auto key = pending_.begin(); written && key != pending_.end(); ++key) {
        auto value = values_.find(*key);
        sqlite3_stmt* statement = value == values_.end() ? remove : upsert;
        bindText(statement, 1, *key);
        if (value != values_.end())
            bindText(statement, 2, value->second);
        written = sqlite3_step(statement) == SQLITE_DONE;
        sqlite3_reset(statement);
    }
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    if (written && execute(db_, "COMMIT")) {
        ++committedWrites_;
        return true;
    }
    lastError_ = sqlite3_errmsg(db_);
    if (!sqlite3_get_autocommit(db_))
        execute(db_, "ROLLBACK");
    return false;
}

}  // namespace engine
