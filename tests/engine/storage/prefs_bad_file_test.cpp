// Files that are not a valid store: open() gives an Error naming the file and
// the problem, and the file is left byte for byte as it was.

#include <cstdio>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/storage/prefs_store.hpp"
#include "temp_dir.hpp"

using engine::PrefsStore;
using prefs_test::readFile;
using prefs_test::TempDir;
using prefs_test::writeFile;
namespace fs = std::filesystem;

namespace {

// Runs SQL on a raw connection to dir/prefs.sqlite3 (the file a test forges).
void rawSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << " in: " << sql;
    sqlite3_free(err);
    sqlite3_close(db);
}

// A valid store holding one key, closed.
void makeStore(const fs::path& dir) {
    auto r = PrefsStore::open(dir);
    ASSERT_TRUE(r.ok()) << r.error().message;
    r.value()->setInt("good", 1);
    ASSERT_TRUE(r.value()->save().ok());
}

// Opens dir, expects an Error whose message names the file and contains
// `what`, and checks that the file's bytes did not change.
void expectRejected(const fs::path& dir, const std::string& what) {
    const fs::path file = dir / "prefs.sqlite3";
    const std::string before = readFile(file);
    auto r = PrefsStore::open(dir);
    ASSERT_FALSE(r.ok()) << "opened a bad file";
    const std::string& msg = r.error().message;
    std::printf("rejected as expected: %s\n", msg.c_str());
    EXPECT_NE(msg.find(file.string()), std::string::npos) << msg;
    EXPECT_NE(msg.find(what), std::string::npos) << "expected \"" << what << "\" in: " << msg;
    EXPECT_EQ(readFile(file), before) << "the file was changed";
    EXPECT_TRUE(fs::exists(file));
    // A second try sees the same file and says the same.
    auto again = PrefsStore::open(dir);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().message, msg);
    EXPECT_EQ(readFile(file), before);
}

TEST(PrefsBadFile, GarbageBytes) {
    TempDir dir;
    std::mt19937 rng(1234);
    std::string bytes(8192, '\0');
    for (auto& c : bytes) c = static_cast<char>(rng());
    writeFile(dir.path() / "prefs.sqlite3", bytes);
    expectRejected(dir.path(), "not an SQLite database");
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite3-wal"));
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.sqlite3-shm"));
}

TEST(PrefsBadFile, ShortTextFile) {
    TempDir dir;
    writeFile(dir.path() / "prefs.sqlite3", "volume=3\n");
    expectRejected(dir.path(), "not an SQLite database");
}

TEST(PrefsBadFile, SqliteHeaderThenGarbage) {
    TempDir dir;
    std::string bytes("SQLite format 3\0", 16);
    std::mt19937 rng(99);
    while (bytes.size() < 4096) bytes += static_cast<char>(rng());
    writeFile(dir.path() / "prefs.sqlite3", bytes);
    expectRejected(dir.path(), "damaged");
}

TEST(PrefsBadFile, TruncatedStore) {
    TempDir dir;
    {
        auto r = PrefsStore::open(dir.path());
        ASSERT_TRUE(r.ok());
        for (int i = 0; i < 2000; ++i) r.value()->setString("key" + std::to_string(i), std::string(100, 'v'));
        ASSERT_TRUE(r.value()->save().ok());
    }
    const fs::path file = dir.path() / "prefs.sqlite3";
    ASSERT_FALSE(fs::exists(dir.path() / "prefs.sqlite3-wal"));  // checkpointed on close
    std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), 16384u);
    writeFile(file, bytes.substr(0, bytes.size() / 2));
    expectRejected(dir.path(), "damaged");
}

TEST(PrefsBadFile, AnotherProgramsDatabase) {
    TempDir dir;
    rawSql(dir.path() / "prefs.sqlite3",
           "CREATE TABLE scores (name TEXT, points INTEGER);"
           "INSERT INTO scores VALUES ('a', 1);");
    expectRejected(dir.path(), "wrong schema");
}

TEST(PrefsBadFile, AnotherProgramsWalDatabaseIsNotCheckpointed) {
    // A foreign WAL database whose last commits are still only in its -wal
    // file: rejecting it must not fold the WAL into the main file.
    TempDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1);", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    ASSERT_TRUE(fs::exists(dir.path() / "prefs.sqlite3-wal"));
    const std::string wal = readFile(dir.path() / "prefs.sqlite3-wal");
    expectRejected(dir.path(), "wrong schema");
    EXPECT_EQ(readFile(dir.path() / "prefs.sqlite3-wal"), wal);
}

TEST(PrefsBadFile, MissingPrefsTable) {
    TempDir dir;
    makeStore(dir.path());
    rawSql(dir.path() / "prefs.sqlite3", "DROP TABLE prefs;");
    expectRejected(dir.path(), "no table \"prefs\"");
}

TEST(PrefsBadFile, WrongColumns) {
    TempDir dir;
    makeStore(dir.path());
    rawSql(dir.path() / "prefs.sqlite3", "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY, value);");
    expectRejected(dir.path(), "must have columns");
}

TEST(PrefsBadFile, NewerSchemaVersion) {
    TempDir dir;
    makeStore(dir.path());
    rawSql(dir.path() / "prefs.sqlite3", "PRAGMA user_version = 2;");
    expectRejected(dir.path(), "version 2 is newer");
}

TEST(PrefsBadFile, ValueOfUnknownType) {
    TempDir dir;
    makeStore(dir.path());
    rawSql(dir.path() / "prefs.sqlite3",
           "PRAGMA ignore_check_constraints = ON; INSERT INTO prefs VALUES ('fullscreen', 'bool', 1);");
    expectRejected(dir.path(), "key \"fullscreen\": value of unknown type \"bool\"");
}

TEST(PrefsBadFile, IntStoredAsText) {
    TempDir dir;
    makeStore(dir.path());
    rawSql(dir.path() / "prefs.sqlite3", "INSERT INTO prefs VALUES ('lives', 'int', 'three');");
    expectRejected(dir.path(), "key \"lives\": int value not stored as an integer");
}

TEST(PrefsBadFile, IntOutOfRange) {
    TempDir dir;
    makeStore(dir.path());
    rawSql(dir.path() / "prefs.sqlite3", "INSERT INTO prefs VALUES ('big', 'int', 4294967296);");
    expectRejected(dir.path(), "out of 32-bit range");
}

TEST(PrefsBadFile, StringStoredAsBlob) {
    TempDir dir;
    makeStore(dir.path());
    rawSql(dir.path() / "prefs.sqlite3", "INSERT INTO prefs VALUES ('name', 'string', x'00ff');");
    expectRejected(dir.path(), "string value not stored as text");
}

TEST(PrefsBadFile, StoreFileIsAFolder) {
    TempDir dir;
    fs::create_directory(dir.path() / "prefs.sqlite3");
    auto r = PrefsStore::open(dir.path());
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("not a regular file"), std::string::npos) << r.error().message;
    EXPECT_TRUE(fs::is_directory(dir.path() / "prefs.sqlite3"));
}

TEST(PrefsBadFile, DataFolderIsAFile) {
    TempDir dir;
    writeFile(dir.path() / "data", "x");
    auto r = PrefsStore::open(dir.path() / "data");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find((dir.path() / "data").string()), std::string::npos) << r.error().message;
    EXPECT_EQ(readFile(dir.path() / "data"), "x");
}

TEST(PrefsBadFile, ValidStoreStillOpensAfterEdits) {
    // The checks reject only what the store cannot read: a hand-edited float
    // written as an integer is still a float.
    TempDir dir;
    makeStore(dir.path());
    rawSql(dir.path() / "prefs.sqlite3", "INSERT INTO prefs VALUES ('gain', 'float', 2);");
    auto r = PrefsStore::open(dir.path());
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r.value()->getFloat("gain", -1), 2.0f);
    EXPECT_EQ(r.value()->getInt("good"), 1);
}

}  // namespace
