#pragma once
// The game's persistent preferences: int, float and string values by key.
//
// Reads come from memory and writes are visible to reads at once. Nothing
// reaches the disk until save(), which commits every change made since the
// last save (upserts and deletes) in one SQLite transaction: a save is either
// all on disk or not at all. Values never saved are lost if the process dies;
// saved ones are not. The destructor never saves: the app saves on pause and
// quit itself. Main thread only.
//
// The store lives in one file, "prefs.sqlite3", in a data folder the caller
// resolves ($XDG_DATA_HOME/parkour or --data-dir); see docs/prefs.md. A file
// that is not a valid store is reported as an Error and left exactly as it was.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/journal.hpp"
#include "engine/core/result.hpp"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Absent (std::monostate), int, float or string.
using PrefsValue = std::variant<std::monostate, int, float, std::string>;

struct PrefsEvent {
    enum class Op { Set, Delete, Save } op;
    std::string key;   // empty for Save
    PrefsValue value;  // the new value for Set; monostate for Delete and Save
};

class PrefsStore {
public:
    using Value = PrefsValue;
    using Observer = std::function<void(const PrefsEvent&)>;

    static constexpr const char* kFileName = "prefs.sqlite3";

    // Why a store did not open: its file is not one this store may use (not a
    // store, damaged, unreadable, read-only), or writing what opening it needs
    // failed (creating the folder or a fresh store, switching it to its log
    // mode: a full disk, an I/O error). The runner reports the first as a
    // load failure and the second as a save failure.
    enum class OpenProblem { NotUsable, CannotWrite };

    // Opens (or creates) dir/prefs.sqlite3, creating dir and its parents if
    // missing. A file that is not a valid store gives an Error naming the file
    // and the problem, and the file is not touched. `problem`, when given,
    // says which kind of failure an Error is.
    static Result<std::unique_ptr<PrefsStore>> open(const std::filesystem::path& dir, OpenProblem* problem = nullptr);

    // A store with no file: save() only marks changes as saved. For tests and tools.
    static std::unique_ptr<PrefsStore> inMemory();

    ~PrefsStore();  // closes the file; unsaved changes are dropped
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Getters return `def` when the key is absent or holds another type.
    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = {}) const;
    bool hasKey(std::string_view key) const;

    // Setting a key replaces its value whatever type it held.
    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);
    void deleteKey(std::string_view key);  // reports a Delete even if absent
    void deleteAll();                      // reports a Delete per key, in key order

    // Commits every change since the last save in one transaction. On failure
    // nothing of it is on disk, the changes stay pending (a later save retries
    // them) and no Save event is reported.
    Status save();

    // Changes not yet saved (keys set or deleted since the last save).
    bool hasUnsavedChanges() const { return !dirty_.empty(); }

    // Every key and value, sorted by key (byte order, so UTF-8 code point order).
    std::vector<std::pair<std::string, Value>> snapshot() const;

    // Called after every set, deleteKey (deleteAll: one per key) and successful save.
    void setObserver(Observer observer) { observer_ = std::move(observer); }

    // The file, or empty for an in-memory store.
    const std::filesystem::path& path() const { return path_; }

private:
    PrefsStore() = default;
    void set(std::string_view key, Value value);
    void notify(PrefsEvent::Op op, std::string key, Value value);
    void closeDb();

    std::filesystem::path path_;
    std::string where_;  // "prefs store FILE: ", the start of every error message
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys changed since the last save
    Observer observer_;
};

// Fields for a "prefs" journal line: {"op": "set"|"delete"|"save", "key",
// "type": "int"|"float"|"string", "value"} (key only for set/delete, type and
// value only for set).
ojson prefsEventFields(const PrefsEvent& event);

// An observer that records each event in `journal` as kind "prefs". The
// journal must outlive the store (or the observer must be replaced first).
PrefsStore::Observer journalObserver(Journal& journal);

}  // namespace engine
