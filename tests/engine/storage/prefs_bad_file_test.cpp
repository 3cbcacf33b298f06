// Files that are not a usable store: open() gives an Error naming the file and
// the problem, and the folder is left byte for byte as it was (no file
// changed, none created, none removed: not even SQLite's -wal and -shm).

#include <map>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/storage/prefs_store.hpp"
#include "prefs_forge.hpp"
#include "temp_dir.hpp"

using engine::PrefsStore;
using prefs_test::folderState;
using prefs_test::makeStore;
using prefs_test::rawSql;
using prefs_test::readFile;
using prefs_test::TempDir;
using prefs_test::writeFile;
namespace fs = std::filesystem;

namespace {

std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(n, '\0');
    for (auto& c : bytes) c = static_cast<char>(rng());
    return bytes;
}

// A store whose last saves are still only in its -wal file, as a killed
// process leaves it. Returns the -wal's path.
fs::path storeWithUnfoldedWal(const fs::path& dir) {
    makeStore(dir);
    const fs::path file = dir / "prefs.sqlite3";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('coins', 'int', 250);", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    EXPECT_GT(fs::file_size(file.string() + "-wal"), 0u);
    return file.string() + "-wal";
}

struct BadFile {
    const char* name;
    std::function<void(const fs::path& dir)> forge;  // makes the folder's files
    std::string expected;                            // part of the message
    std::string openAt = "";                         // the data folder, under dir
    std::string alsoNamed = "";                      // another file the message names, under dir
};

const BadFile kBadFiles[] = {
    {"GarbageBytes", [](auto& d) { writeFile(d / "prefs.sqlite3", randomBytes(8192, 1234)); },
     "not an SQLite database"},
    {"ShortTextFile", [](auto& d) { writeFile(d / "prefs.sqlite3", "volume=3\n"); }, "not an SQLite database"},
    {"SqliteHeaderThenGarbage",
     [](auto& d) { writeFile(d / "prefs.sqlite3", std::string("SQLite format 3\0", 16) + randomBytes(4080, 99)); },
     "damaged"},
    {"HeaderOnly", [](auto& d) { writeFile(d / "prefs.sqlite3", std::string("SQLite format 3\0", 16)); },
     "cut short"},
    {"TruncatedStore",
     [](auto& d) {
         {
             auto r = PrefsStore::open(d);
             ASSERT_TRUE(r.ok());
             for (int i = 0; i < 2000; ++i) r.value()->setString("key" + std::to_string(i), std::string(100, 'v'));
             ASSERT_TRUE(r.value()->save().ok());
         }
         const std::string bytes = readFile(d / "prefs.sqlite3");
         ASSERT_GT(bytes.size(), 16384u);
         writeFile(d / "prefs.sqlite3", bytes.substr(0, bytes.size() / 2));
     },
     "damaged"},
    {"AnotherProgramsDatabase",
     [](auto& d) { rawSql(d / "prefs.sqlite3", "CREATE TABLE scores (name TEXT, points INTEGER);"); },
     "wrong schema"},
    {"AnotherProgramsWalDatabase",
     [](auto& d) {
         // Its last commits are only in its -wal: rejecting it must not fold them in.
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open((d / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE t (x); INSERT INTO t VALUES (1);",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
         sqlite3_close(db);
         ASSERT_TRUE(fs::exists(d / "prefs.sqlite3-wal"));
         fs::remove(d / "prefs.sqlite3-shm");  // as if copied without it: the check must not make one
     },
     "wrong schema"},
    // No tables yet, so it looks new, but its header counts a free page it
    // does not have. The store would make its schema and save into it, and
    // the next start would refuse the file with those saves in it; making
    // the schema could also fail and leave a -wal and -shm behind. Found by
    // fuzzing (fuzz/prefs_store_fuzz.cpp).
    {"EmptyDatabaseWithADamagedFreePageList",
     [](auto& d) {
         rawSql(d / "prefs.sqlite3", "PRAGMA page_size = 512; VACUUM;");
         std::string bytes = readFile(d / "prefs.sqlite3");
         ASSERT_EQ(bytes.size(), 512u);
         bytes.replace(36, 4, std::string("\0\0\0\1", 4));  // the header's free-page count
         writeFile(d / "prefs.sqlite3", bytes);
     },
     "database is damaged"},
    {"MissingPrefsTable", [](auto& d) { makeStore(d, "DROP TABLE prefs;"); }, "no table \"prefs\""},
    {"WrongColumns",
     [](auto& d) { makeStore(d, "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY, value);"); },
     "must have columns"},
    // A typed value column would turn a saved int into text, which the next open refuses.
    {"ValueColumnWithAType",
     [](auto& d) {
         makeStore(d, "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL,"
                      " value TEXT);");
     },
     "must have columns"},
    // Keys differing only in case would overwrite each other.
    {"KeysCompareWithoutCase",
     [](auto& d) {
         makeStore(d, "DROP TABLE prefs; CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE,"
                      " type TEXT NOT NULL, value) WITHOUT ROWID;");
     },
     "must have columns"},
    // Right columns, but a CHECK that calls a function SQLite lacks: reading
    // works, saving could not, and finding that out after the switch to WAL
    // changed the file (found by fuzzing).
    {"CheckCallingAnUnknownFunction",
     [](auto& d) {
         // SQLite would refuse to create it, so the stored definition is edited.
         makeStore(d, "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql ="
                      " replace(sql, 'type IN', 'no_such_function') WHERE name = 'prefs';");
     },
     "the prefs table cannot be written"},
    {"ATriggerOnPrefs",
     [](auto& d) { makeStore(d, "CREATE TRIGGER t AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;"); },
     "unexpected trigger \"t\""},
    {"NewerSchemaVersion", [](auto& d) { makeStore(d, "PRAGMA user_version = 2;"); }, "version 2 is newer"},
    {"ValueOfUnknownType",
     [](auto& d) {
         makeStore(d, "PRAGMA ignore_check_constraints = ON; INSERT INTO prefs VALUES ('fullscreen', 'bool', 1);");
     },
     "key \"fullscreen\": value of unknown type \"bool\""},
    {"IntStoredAsText", [](auto& d) { makeStore(d, "INSERT INTO prefs VALUES ('lives', 'int', 'three');"); },
     "key \"lives\": int value not stored as an integer"},
    {"IntOutOfRange", [](auto& d) { makeStore(d, "INSERT INTO prefs VALUES ('big', 'int', 4294967296);"); },
     "out of 32-bit range"},
    {"StringStoredAsBlob", [](auto& d) { makeStore(d, "INSERT INTO prefs VALUES ('name', 'string', x'00ff');"); },
     "string value not stored as text"},
    // SQLite would take these for a new store and delete the log with the saves in it.
    {"EmptyStoreBesideItsLog",
     [](auto& d) {
         storeWithUnfoldedWal(d);
         writeFile(d / "prefs.sqlite3", "");
     },
     "is empty", "", "prefs.sqlite3-wal"},
    {"MissingStoreBesideItsLog",
     [](auto& d) {
         storeWithUnfoldedWal(d);
         fs::remove(d / "prefs.sqlite3");
     },
     "is missing", "", "prefs.sqlite3-wal"},
    {"LinkToAnEmptyStoreBesideItsLog",
     [](auto& d) {
         storeWithUnfoldedWal(d / "real");
         writeFile(d / "real" / "prefs.sqlite3", "");
         fs::create_directory(d / "data");
         fs::create_symlink("../real/prefs.sqlite3", d / "data" / "prefs.sqlite3");
     },
     "is empty", "data", "real/prefs.sqlite3-wal"},
    {"LogIsAFolder",
     [](auto& d) {
         makeStore(d);
         fs::create_directory(d / "prefs.sqlite3-wal");
     },
     "prefs.sqlite3-wal is not a regular file"},
    {"SharedMemoryFileIsAFolder",
     [](auto& d) {
         makeStore(d);
         fs::create_directory(d / "prefs.sqlite3-shm");
     },
     "prefs.sqlite3-shm is not a regular file"},
    {"StoreIsAFolder", [](auto& d) { fs::create_directories(d / "prefs.sqlite3" / "inside"); }, "is a folder"},
    {"DataFolderIsAFile", [](auto& d) { writeFile(d / "data", "x"); }, "data folder", "data"},
    {"LinkToNothing", [](auto& d) { fs::create_symlink(d / "gone" / "prefs.sqlite3", d / "prefs.sqlite3"); },
     "a link to"},
    {"LinkToItself", [](auto& d) { fs::create_symlink("prefs.sqlite3", d / "prefs.sqlite3"); }, "a link"},
};

void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class PrefsBadFile : public ::testing::TestWithParam<BadFile> {};

INSTANTIATE_TEST_SUITE_P(Cases, PrefsBadFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PrefsBadFile, IsRefusedAndLeftAsItWas) {
    const BadFile& c = GetParam();
    TempDir tmp;
    c.forge(tmp.path());
    ASSERT_FALSE(HasFatalFailure());
    const fs::path dir = c.openAt.empty() ? tmp.path() : tmp.path() / c.openAt;
    const auto before = folderState(tmp.path());

    auto r = PrefsStore::open(dir);
    ASSERT_FALSE(r.ok()) << "opened a bad file";
    const std::string& msg = r.error().message;
    std::printf("refused as expected: %s\n", msg.c_str());
    EXPECT_NE(msg.find((dir / "prefs.sqlite3").string()), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << msg;
    if (!c.alsoNamed.empty()) {
        EXPECT_NE(msg.find((tmp.path() / c.alsoNamed).string()), std::string::npos) << msg;
    }
    EXPECT_EQ(folderState(tmp.path()), before) << "the folder was changed";

    // A second try sees the same files and says the same.
    auto again = PrefsStore::open(dir);
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().message, msg);
    EXPECT_EQ(folderState(tmp.path()), before);
}

// What the checks must still let through.
TEST(PrefsOddButValid, HandEditedFloatWrittenAsAnInteger) {
    TempDir dir;
    makeStore(dir.path(), "INSERT INTO prefs VALUES ('gain', 'float', 2);");
    auto r = PrefsStore::open(dir.path());
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r.value()->getFloat("gain", -1), 2.0f);
    EXPECT_EQ(r.value()->getInt("good"), 1);
}

TEST(PrefsOddButValid, StoreWithItsLogNotYetFoldedIn) {
    // What a killed process leaves: the log's saves are read, then folded in on close.
    TempDir dir;
    const fs::path wal = storeWithUnfoldedWal(dir.path());
    {
        auto r = PrefsStore::open(dir.path());
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r.value()->getInt("coins"), 250);
    }
    EXPECT_FALSE(fs::exists(wal));
    auto r = PrefsStore::open(dir.path());
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r.value()->getInt("coins"), 250);
}

TEST(PrefsOddButValid, EmptyStoreBesideAnEmptyLogIsNew) {
    // Nothing to lose: a log of 0 bytes holds no saves.
    TempDir dir;
    writeFile(dir.path() / "prefs.sqlite3", "");
    writeFile(dir.path() / "prefs.sqlite3-wal", "");
    auto r = PrefsStore::open(dir.path());
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r.value()->snapshot().empty());
}

TEST(PrefsOddButValid, StoreThatIsALinkKeepsItsLogBesideTheTarget) {
    TempDir dir;
    makeStore(dir.path() / "real");
    fs::create_directory(dir.path() / "data");
    fs::create_symlink(dir.path() / "real" / "prefs.sqlite3", dir.path() / "data" / "prefs.sqlite3");
    {
        auto r = PrefsStore::open(dir.path() / "data");
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r.value()->getInt("good"), 1);
        r.value()->setInt("linked", 2);
        ASSERT_TRUE(r.value()->save().ok());
        EXPECT_TRUE(fs::exists(dir.path() / "real" / "prefs.sqlite3-wal"));
        EXPECT_FALSE(fs::exists(dir.path() / "data" / "prefs.sqlite3-wal"));
    }
    EXPECT_TRUE(fs::is_symlink(dir.path() / "data" / "prefs.sqlite3"));
    auto r = PrefsStore::open(dir.path() / "real");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r.value()->getInt("linked"), 2);
}

}  // namespace
