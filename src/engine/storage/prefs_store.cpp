#include "engine/storage/prefs_store.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <system_error>

#include <sqlite3.h>

#include "engine/core/float_json.hpp"
#include "engine/storage/prefs_files.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// Written to the header of every store so another program's SQLite file is
// recognised as such ("PKPR").
constexpr int kApplicationId = 0x504B5052;
constexpr int kSchemaVersion = 1;
// How long a connection waits for another one's lock: a save of another
// process, or a second start creating the same store at the same moment.
constexpr int kBusyWaitMs = 1000;

// Column `value` has no declared type (no affinity), so each value is stored
// exactly as bound: INTEGER for int, REAL for float (NULL for a NaN float,
// which SQLite cannot store as REAL), TEXT for string.
constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value"
    ") WITHOUT ROWID";

constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";

// SQLite's message, its extended result code and, for a failure of the file
// system (cannot open, I/O, disk full, read-only, no permission), the system's
// own error text.
std::string sqliteMessage(sqlite3* db, int rc) {
    if (!db) return std::string(sqlite3_errstr(rc)) + " (SQLite code " + std::to_string(rc) + ")";
    const int ext = sqlite3_extended_errcode(db);
    std::string msg = std::string(sqlite3_errmsg(db)) + " (SQLite code " + std::to_string(ext);
    const int primary = ext & 0xFF;
    const int err = sqlite3_system_errno(db);
    if (err != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR || primary == SQLITE_FULL ||
                     primary == SQLITE_READONLY || primary == SQLITE_PERM))
        msg += ", system error: " + std::generic_category().message(err);
    return msg + ")";
}

// An SQLite error while reading the file to check it.
Error unreadable(sqlite3* db, int rc) {
    return Error{"unreadable (damaged, or not an SQLite database): " + sqliteMessage(db, rc)};
}

// Runs SQL with no parameters and no result rows.
int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// A statement that finalizes itself.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
    int prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
};

std::string columnText(sqlite3_stmt* s, int col) {
    const unsigned char* p = sqlite3_column_text(s, col);
    int n = sqlite3_column_bytes(s, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

// Quotes a key for an error message, keeping it on one line.
std::string quoteKey(std::string_view key) {
    std::string out = "\"";
    for (char c : key) {
        if (c == '\n')
            out += "\\n";
        else if (c == '"')
            out += "\\\"";
        else
            out += c;
    }
    return out + "\"";
}

// Single-value PRAGMA or query returning one integer.
Result<long long> queryInt(sqlite3* db, const char* sql) {
    Stmt st;
    int rc = st.prepare(db, sql);
    if (rc != SQLITE_OK) return unreadable(db, rc);
    rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW) return unreadable(db, rc);
    return static_cast<long long>(sqlite3_column_int64(st.s, 0));
}

// The database has our schema? Reads only. Returns whether it is an empty
// database that still needs the schema.
Result<bool> validate(sqlite3* db) {
    // Reading the schema first makes SQLite read the header: a corrupt file
    // fails here with "file is not a database".
    Stmt objs;
    int rc = objs.prepare(db, "SELECT type, name FROM sqlite_master ORDER BY name");
    if (rc != SQLITE_OK) return unreadable(db, rc);
    std::vector<std::pair<std::string, std::string>> objects;
    while ((rc = sqlite3_step(objs.s)) == SQLITE_ROW)
        objects.emplace_back(columnText(objs.s, 0), columnText(objs.s, 1));
    if (rc != SQLITE_DONE) return unreadable(db, rc);

    auto appId = queryInt(db, "PRAGMA application_id");
    if (!appId) return appId.error();
    auto version = queryInt(db, "PRAGMA user_version");
    if (!version) return version.error();

    if (objects.empty() && appId.value() == 0 && version.value() == 0) return true;  // fresh

    if (appId.value() != kApplicationId) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "0x%08llX", static_cast<unsigned long long>(appId.value()) & 0xFFFFFFFFull);
        return Error{std::string("wrong schema: not a prefs store (application_id ") + buf + ")"};
    }
    if (version.value() > kSchemaVersion)
        return Error{"wrong schema: version " + std::to_string(version.value()) + " is newer than this build's " +
                     std::to_string(kSchemaVersion)};
    if (version.value() != kSchemaVersion)
        return Error{"wrong schema: unknown version " + std::to_string(version.value())};

    bool havePrefs = false;
    for (const auto& [type, name] : objects) {
        if (type == "table" && name == "prefs")
            havePrefs = true;
        else if (name.rfind("sqlite_", 0) != 0)
            return Error{"wrong schema: unexpected " + type + " \"" + name + "\""};
    }
    if (!havePrefs) return Error{"wrong schema: no table \"prefs\""};

    // Name, declared type (upper case) and place in the primary key of each
    // column, then the key's collation: a typed `value` column would turn a
    // saved int into text, and keys compared without case would overwrite
    // each other.
    Stmt cols;
    rc = cols.prepare(db,
                      "SELECT name || ' ' || upper(type) || ' ' || pk FROM pragma_table_info('prefs') ORDER BY cid");
    if (rc != SQLITE_OK) return unreadable(db, rc);
    std::vector<std::string> layout;
    while ((rc = sqlite3_step(cols.s)) == SQLITE_ROW) layout.push_back(columnText(cols.s, 0));
    if (rc != SQLITE_DONE) return unreadable(db, rc);
    Stmt coll;
    rc = coll.prepare(db,
                      "SELECT upper(x.coll) FROM pragma_index_list('prefs') AS l, pragma_index_xinfo(l.name) AS x"
                      " WHERE l.origin = 'pk' AND x.key = 1");
    if (rc != SQLITE_OK) return unreadable(db, rc);
    while ((rc = sqlite3_step(coll.s)) == SQLITE_ROW) layout.push_back("collate " + columnText(coll.s, 0));
    if (rc != SQLITE_DONE) return unreadable(db, rc);
    if (layout != std::vector<std::string>{"key TEXT 1", "type TEXT 0", "value  0", "collate BINARY"})
        return Error{"wrong schema: table \"prefs\" must have columns (key TEXT PRIMARY KEY, type TEXT, value) "
                     "with no type on value and keys compared byte for byte"};

    return false;
}

// Reads every row; any row the store would not have written is an error.
Result<std::map<std::string, PrefsValue, std::less<>>> loadAll(sqlite3* db) {
    std::map<std::string, PrefsValue, std::less<>> out;
    Stmt st;
    int rc = st.prepare(db, "SELECT key, type, value FROM prefs ORDER BY key");
    if (rc != SQLITE_OK) return unreadable(db, rc);
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW) {
        if (sqlite3_column_type(st.s, 0) != SQLITE_TEXT) return Error{"a key that is not text"};
        std::string key = columnText(st.s, 0);
        std::string type = columnText(st.s, 1);
        int storage = sqlite3_column_type(st.s, 2);
        auto bad = [&](const std::string& what) { return Error{"key " + quoteKey(key) + ": " + what}; };
        if (type == "int") {
            if (storage != SQLITE_INTEGER) return bad("int value not stored as an integer");
            sqlite3_int64 v = sqlite3_column_int64(st.s, 2);
            if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
                return bad("int value " + std::to_string(v) + " out of 32-bit range");
            out.emplace(std::move(key), static_cast<int>(v));
        } else if (type == "float") {
            if (storage == SQLITE_NULL)
                out.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
            else if (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)
                out.emplace(std::move(key), static_cast<float>(sqlite3_column_double(st.s, 2)));
            else
                return bad("float value not stored as a number");
        } else if (type == "string") {
            if (storage != SQLITE_TEXT) return bad("string value not stored as text");
            out.emplace(std::move(key), columnText(st.s, 2));
        } else {
            return bad("value of unknown type " + quoteKey(type));
        }
    }
    if (rc != SQLITE_DONE) return unreadable(db, rc);
    return out;
}

// SQLite's own check of the file's structure, after loadAll so that a row the
// store cannot read is reported by key rather than as a failed CHECK.
std::optional<std::string> quickCheck(sqlite3* db) {
    Stmt check;
    int rc = check.prepare(db, "PRAGMA quick_check");
    if (rc != SQLITE_OK) return "database is damaged: " + sqliteMessage(db, rc);
    rc = sqlite3_step(check.s);
    if (rc != SQLITE_ROW) return "database is damaged: " + sqliteMessage(db, rc);
    std::string verdict = columnText(check.s, 0);
    if (verdict != "ok") return "database is damaged: " + verdict;
    return std::nullopt;
}

// Closes a connection to a file that is not ours without letting SQLite
// checkpoint a WAL into it: the file is left byte for byte as it was.
void closeUntouched(sqlite3* db) {
    if (!db) return;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close_v2(db);
}

// What a file holds: whether it still needs the schema, and its values.
struct Contents {
    bool fresh = true;
    std::map<std::string, PrefsValue, std::less<>> values;
};

// Validates the schema and reads every row; `deep` adds SQLite's own check of
// the file's structure. A file with no tables yet is checked too: the store
// would make its schema and save into it, and a damaged one (a free-page list
// that points nowhere) would take those saves down with it at the next start.
// Everything is read in one read transaction, so a store another start makes
// at the same moment is seen whole or not at all, never its tables from before
// and its header from after.
Result<Contents> readStore(sqlite3* db, bool deep);

Result<Contents> readWhole(sqlite3* db, bool deep) {
    auto fresh = validate(db);
    if (!fresh) return fresh.error();
    Contents c;
    c.fresh = fresh.value();
    if (!c.fresh) {
        auto loaded = loadAll(db);
        if (!loaded) return loaded.error();
        c.values = std::move(loaded.value());
    }
    if (deep)
        if (auto damage = quickCheck(db)) return Error{*damage};
    return c;
}

Result<Contents> readStore(sqlite3* db, bool deep) {
    if (!sqlite3_get_autocommit(db)) return readWhole(db, deep);  // inside the caller's transaction
    if (int rc = exec(db, "BEGIN"); rc != SQLITE_OK) return unreadable(db, rc);
    auto read = readWhole(db, deep);
    exec(db, "ROLLBACK");  // it only read
    return read;
}

// Checks a file on a connection that writes nothing, not even beside it:
// immutable when there is no log to read (a read-only connection to a WAL
// file would still make -wal and -shm), read-only when there is, so that the
// log's saves are checked too.
Status checkWithoutWriting(const prefs_files::StoreFiles& f) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
    const int rc = f.walExists
                       ? sqlite3_open_v2(f.real.c_str(), &db, flags, nullptr)
                       : sqlite3_open_v2(prefs_files::immutableUri(f.real).c_str(), &db, flags | SQLITE_OPEN_URI, nullptr);
    Status result;
    if (rc != SQLITE_OK) {
        result = Error{"cannot open: " + sqliteMessage(db, rc)};
    } else {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyWaitMs);  // another opener writing the log: wait for it
        if (auto read = readStore(db, true); !read) result = read.error();
    }
    closeUntouched(db);
    return result;
}

// The table's own definition (its CHECK) is compiled into the statements that
// save, and only by a connection that may write: one that does not compile is
// refused before anything writes.
std::optional<std::string> savingCompiles(sqlite3* db) {
    for (const char* sql : {kUpsertSql, kDeleteSql}) {
        Stmt st;
        if (st.prepare(db, sql) != SQLITE_OK)
            return "the prefs table cannot be written: " + sqliteMessage(db, sqlite3_errcode(db));
    }
    return std::nullopt;
}

// Switches the file to WAL. On a new store that needs a write lock, and two
// starts switching at once can find each other holding the file: SQLite then
// answers busy at once rather than wait (either waiting would deadlock the
// other), so the switch is tried again for up to kBusyWaitMs.
std::optional<std::string> switchToWal(sqlite3* db) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyWaitMs);
    for (;;) {
        Stmt st;
        int rc = st.prepare(db, "PRAGMA journal_mode = WAL");
        if (rc == SQLITE_OK) rc = sqlite3_step(st.s);
        if (rc == SQLITE_ROW) {
            if (columnText(st.s, 0) == "wal") return std::nullopt;
            return "cannot switch to WAL journal mode: it stays " + columnText(st.s, 0);
        }
        if ((rc & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() >= until)
            return "cannot switch to WAL journal mode: " + sqliteMessage(db, rc);
        sqlite3_sleep(2);
    }
}

// Gives a store that was new when it was read its schema. Whether it is still
// new is decided again holding the write lock: another start may have made
// the store since (two QA runs on one folder), and then that store is read
// and checked as any other. `cannotWrite` tells a write that failed from a
// store found to be wrong.
Result<Contents> makeSchema(sqlite3* db, bool& cannotWrite) {
    cannotWrite = true;
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return Error{"cannot create the schema: " + sqliteMessage(db, rc)};
    auto now = readStore(db, false);
    if (now && now.value().fresh) {
        const std::string create = std::string(kCreateSchema) + "; PRAGMA application_id = " +
                                   std::to_string(kApplicationId) + "; PRAGMA user_version = " +
                                   std::to_string(kSchemaVersion) + "; COMMIT";
        if ((rc = exec(db, create.c_str())) == SQLITE_OK) return now;
        Error e{"cannot create the schema: " + sqliteMessage(db, rc)};
        exec(db, "ROLLBACK");
        return e;
    }
    exec(db, "ROLLBACK");  // nothing written: the store was made meanwhile, or is not ours
    cannotWrite = false;
    if (!now) return now.error();
    if (auto bad = savingCompiles(db)) return Error{*bad};
    return now;
}

const char* typeName(const PrefsValue& v) {
    switch (v.index()) {
        case 1: return "int";
        case 2: return "float";
        case 3: return "string";
        default: return "none";
    }
}

}  // namespace

Result<std::unique_ptr<PrefsStore>> PrefsStore::open(const fs::path& dir, OpenProblem* problem) {
    auto says = [problem](OpenProblem p) {
        if (problem) *problem = p;
    };
    says(OpenProblem::NotUsable);
    bool folderNotMade = false;
    auto found = prefs_files::inspect(dir, kFileName, &folderNotMade);
    if (!found) {
        if (folderNotMade) says(OpenProblem::CannotWrite);
        return found.error();
    }
    const prefs_files::StoreFiles& f = found.value();
    auto fail = [&](const std::string& what) { return Error{f.where() + what}; };

    // A file that is not ours is refused before any connection that could write opens it.
    if (f.size > 0)
        if (Status checked = checkWithoutWriting(f); !checked) {
            prefs_files::removeMadeByCheck(f);
            return fail(checked.error().message);
        }

    sqlite3* db = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (f.exists ? 0 : SQLITE_OPEN_CREATE);
    // A refusal from here on closes the connection without a checkpoint and
    // takes away the -wal or -shm it made, so the folder is as it was found.
    auto refuse = [&](const std::string& what) {
        Error e = fail(what);
        closeUntouched(db);
        prefs_files::removeMadeByCheck(f);
        return e;
    };
    int rc = sqlite3_open_v2(f.real.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        if (!f.exists) says(OpenProblem::CannotWrite);  // the new file could not be made
        return refuse("cannot open: " + sqliteMessage(db, rc));
    }
    if (sqlite3_db_readonly(db, "main") == 1) return refuse("the file is read-only, so nothing could be saved");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyWaitMs);  // another process writing: wait, then fail the save
    // No writable_schema or other ways for SQL to damage the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);

    // What this connection sees is what the store holds (it may have rolled
    // back an unfinished creation); the structure was checked above.
    auto contents = readStore(db, false);
    if (!contents) return refuse(contents.error().message);
    // A table whose CHECK does not compile is refused now, before the switch
    // to WAL changes the file.
    if (!contents.value().fresh)
        if (auto bad = savingCompiles(db)) return refuse(*bad);

    // Only now, with the file known to be ours (or empty), may anything write.
    auto setup = [&]() -> std::optional<std::string> {
        if (auto failed = switchToWal(db)) return failed;
        if ((rc = exec(db, "PRAGMA synchronous = NORMAL")) != SQLITE_OK)
            return "cannot set synchronous=NORMAL: " + sqliteMessage(db, rc);
        return std::nullopt;
    }();
    if (setup) {
        says(OpenProblem::CannotWrite);  // its log mode: a write the disk did not take
        return refuse(*setup);
    }
    if (contents.value().fresh) {
        bool cannotWrite = false;
        contents = makeSchema(db, cannotWrite);
        if (!contents) {
            if (cannotWrite) says(OpenProblem::CannotWrite);  // its schema: writes the disk did not take
            return refuse(contents.error().message);
        }
    }

    std::unique_ptr<PrefsStore> store(new PrefsStore());
    store->path_ = f.file;
    store->where_ = f.where();
    store->db_ = db;
    store->values_ = std::move(contents.value().values);
    if ((rc = sqlite3_prepare_v3(db, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &store->upsert_, nullptr)) !=
            SQLITE_OK ||
        (rc = sqlite3_prepare_v3(db, kDeleteSql, -1, SQLITE_PREPARE_PERSISTENT, &store->delete_, nullptr)) != SQLITE_OK)
        return fail("cannot prepare statements: " + sqliteMessage(db, rc));  // store closes db
    return store;
}

std::unique_ptr<PrefsStore> PrefsStore::inMemory() { return std::unique_ptr<PrefsStore>(new PrefsStore()); }

PrefsStore::~PrefsStore() { closeDb(); }

void PrefsStore::closeDb() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = delete_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

int PrefsStore::getInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

float PrefsStore::getFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PrefsStore::getString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

bool PrefsStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::setInt(std::string_view key, int value) { set(key, value); }
void PrefsStore::setFloat(std::string_view key, float value) { set(key, value); }
void PrefsStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

void PrefsStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) it = values_.emplace(std::string(key), Value{}).first;
    if (it->second != value) {  // an unchanged value needs no write
        it->second = value;
        if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
    }
    notify(PrefsEvent::Op::Set, std::string(key), std::move(value));
}

void PrefsStore::deleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        values_.erase(it);
        if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
    }
    notify(PrefsEvent::Op::Delete, std::string(key), {});
}

void PrefsStore::deleteAll() {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (auto& [key, value] : values_) keys.push_back(key);
    values_.clear();
    for (const auto& key : keys) dirty_.insert(key);
    for (auto& key : keys) notify(PrefsEvent::Op::Delete, std::move(key), {});
}

Status PrefsStore::save() {
    if (db_ && !dirty_.empty()) {
        auto sqlFail = [&](const char* step, int rc) {
            Error e{where_ + "save failed " + step + ": " + sqliteMessage(db_, rc)};
            if (!sqlite3_get_autocommit(db_)) exec(db_, "ROLLBACK");
            sqlite3_reset(upsert_);
            sqlite3_reset(delete_);
            return Status(e);
        };
        int rc = exec(db_, "BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return sqlFail("to begin", rc);
        for (const auto& key : dirty_) {
            auto it = values_.find(key);
            sqlite3_stmt* st = it == values_.end() ? delete_ : upsert_;
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (it != values_.end()) {
                const Value& v = it->second;
                sqlite3_bind_text(st, 2, typeName(v), -1, SQLITE_STATIC);
                if (const int* i = std::get_if<int>(&v))
                    sqlite3_bind_int(st, 3, *i);
                else if (const float* f = std::get_if<float>(&v)) {
                    if (std::isnan(*f))
                        sqlite3_bind_null(st, 3);
                    else
                        sqlite3_bind_double(st, 3, static_cast<double>(*f));
                } else {
                    const std::string& s = std::get<std::string>(v);
                    sqlite3_bind_text(st, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
                }
            }
            rc = sqlite3_step(st);
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            if (rc != SQLITE_DONE) return sqlFail(it == values_.end() ? "deleting a key" : "writing a key", rc);
        }
        rc = exec(db_, "COMMIT");
        if (rc != SQLITE_OK) return sqlFail("to commit", rc);
    }
    dirty_.clear();
    notify(PrefsEvent::Op::Save, {}, {});
    return Status::success();
}

std::vector<std::pair<std::string, PrefsStore::Value>> PrefsStore::snapshot() const {
    return {values_.begin(), values_.end()};
}

void PrefsStore::notify(PrefsEvent::Op op, std::string key, Value value) {
    if (!observer_) return;
    PrefsEvent ev{op, std::move(key), std::move(value)};
    observer_(ev);
}

ojson prefsEventFields(const PrefsEvent& event) {
    ojson f = ojson::object();
    switch (event.op) {
        case PrefsEvent::Op::Set: f["op"] = "set"; break;
        case PrefsEvent::Op::Delete: f["op"] = "delete"; break;
        case PrefsEvent::Op::Save: f["op"] = "save"; return f;
    }
    f["key"] = event.key;
    if (event.op == PrefsEvent::Op::Set) {
        f["type"] = typeName(event.value);
        if (const int* i = std::get_if<int>(&event.value))
            f["value"] = *i;
        else if (const float* v = std::get_if<float>(&event.value))
            f["value"] = floatForJson(*v);  // 0.7, not 0.699999988; NaN/inf -> null
        else if (const std::string* s = std::get_if<std::string>(&event.value))
            f["value"] = *s;
    }
    return f;
}

PrefsStore::Observer journalObserver(Journal& journal) {
    return [&journal](const PrefsEvent& e) { journal.record("prefs", prefsEventFields(e)); };
}

}  // namespace engine
