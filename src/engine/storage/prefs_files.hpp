#pragma once
// The prefs store's files as found before SQLite touches any of them.
//
// SQLite quietly "repairs" some states in ways that lose saves (it takes an
// empty or missing store beside a write-ahead log for a new store and deletes
// the log), creates -wal and -shm files as soon as it reads a WAL database,
// and reports a folder it may not write as an unreadable file. So the store
// looks at the files itself first and refuses, with a message naming the file
// and what is wrong, anything it could not open safely.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/result.hpp"

namespace engine::prefs_files {

struct StoreFiles {
    std::filesystem::path file;  // dir/prefs.sqlite3, as named to the player
    std::filesystem::path real;  // the file itself: a link's target, where SQLite keeps -wal and -shm
    bool exists = false;         // a store file is there (possibly empty)
    std::uintmax_t size = 0;
    bool walExists = false;
    bool shmExists = false;

    std::filesystem::path wal() const { return real.string() + "-wal"; }
    std::filesystem::path shm() const { return real.string() + "-shm"; }
    // "prefs store FILE: " (with "(a link to REAL)" for a link): the start of every message.
    std::string where() const;
};

// Creates `dir` (and its parents) if missing, then checks the store's files:
// a regular file (or a link to one) or none; not an empty or missing store
// beside a log that holds saves; an SQLite header; and a folder and files this
// process may write. Reads only.
// `folderNotMade`, when given, is set when the Error is that the folder could not be created.
Result<StoreFiles> inspect(const std::filesystem::path& dir, const char* fileName, bool* folderNotMade = nullptr);

// Removes a -wal or -shm that SQLite made while checking a file that was
// then refused (an -shm it made, or a -wal it made that is still empty), so
// the folder is left as it was found. Files another process has open (a
// second start that opened the store meanwhile) are its own and stay.
void removeMadeByCheck(const StoreFiles& before);

// A URI that opens `file` read-only and immutable: SQLite then reads the file
// alone and creates nothing beside it.
std::string immutableUri(const std::filesystem::path& file);

}  // namespace engine::prefs_files
