#pragma once
// Helpers for tests that forge store files by hand and check what open() left.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/storage/prefs_store.hpp"
#include "temp_dir.hpp"

namespace prefs_test {

// Runs SQL on a raw connection to `file`; closing it folds its log in.
inline void rawSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in: " << sql;
    sqlite3_free(err);
    sqlite3_close(db);
}

// A valid store in `dir` holding "good" = 1, closed, then edited with `sql`.
inline void makeStore(const std::filesystem::path& dir, const std::string& sql = "") {
    {
        auto r = engine::PrefsStore::open(dir);
        ASSERT_TRUE(r.ok()) << r.error().message;
        r.value()->setInt("good", 1);
        ASSERT_TRUE(r.value()->save().ok());
    }
    if (!sql.empty()) rawSql(dir / engine::PrefsStore::kFileName, sql);
}

// Everything under `dir`, by relative path: a file's size and a hash of its
// bytes (short enough to read in a failure), "<folder>", or "-> target" for a
// link (not followed).
inline std::map<std::string, std::string> folderState(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string name = e.path().lexically_relative(dir).string();
        if (e.is_symlink())
            out[name] = "-> " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            out[name] = "<folder>";
        else
        {
            const std::string bytes = readFile(e.path());
            out[name] = std::to_string(bytes.size()) + " bytes, hash " +
                        std::to_string(std::hash<std::string>{}(bytes));
        }
    }
    return out;
}

}  // namespace prefs_test
