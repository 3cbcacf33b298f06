// The store's semantics: defaults, type mismatch, delete, events, snapshot,
// and the round trip through close and reopen of saved values only.

#include "engine/storage/prefs_store.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "temp_dir.hpp"

using engine::PrefsEvent;
using engine::PrefsStore;
using prefs_test::TempDir;

namespace {

// Opens a file store in dir for tests that need a working one. A failed open is recorded as a
// non-fatal failure and gives null, so callers that go on to use the result check it with
// ASSERT_NE first. The result's unique_ptr cannot be copied, so it is moved out and the caller
// becomes the owner.
std::unique_ptr<PrefsStore> openOk(const std::filesystem::path& dir) {
    auto r = PrefsStore::open(dir);
    // The message is chosen with ok() first, so error() is read only when there is an error.
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
    if (!r.ok()) return nullptr;
    return std::move(r.value());
}

// Both kinds of store behave the same in memory.
class PrefsSemantics : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the kind: true opens a file in the temporary folder, false builds a
    // store in memory. A fatal failure here makes GoogleTest skip the test body, so the bodies use
    // store without checking it for null.
    void SetUp() override {
        if (GetParam())
            store = openOk(dir.path());
        else
            store = PrefsStore::inMemory();
        ASSERT_NE(store, nullptr);
    }
    // Declared before store on purpose to keep: members are destroyed in reverse order, so the
    // store goes away before the folder it may have a file open in.
    TempDir dir;
    std::unique_ptr<PrefsStore> store;
};

// Each TEST_P below runs twice, and the generator turns the bool into a readable suffix, InMemory
// for false and File for true.
INSTANTIATE_TEST_SUITE_P(Kinds, PrefsSemantics, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "File" : "InMemory"; });

TEST_P(PrefsSemantics, AbsentKeysGiveTheDefault) {
    EXPECT_FALSE(store->hasKey("volume"));
    EXPECT_EQ(store->getInt("volume", 7), 7);
    EXPECT_EQ(store->getFloat("volume", 0.25f), 0.25f);
    EXPECT_EQ(store->getString("volume", "loud"), "loud");
    // The one-argument getters fall back to the zero of their type: 0, 0.0f and the empty string.
    EXPECT_EQ(store->getInt("volume"), 0);
    EXPECT_EQ(store->getFloat("volume"), 0.0f);
    EXPECT_EQ(store->getString("volume"), "");
    EXPECT_TRUE(store->snapshot().empty());
}

TEST_P(PrefsSemantics, WritesAreVisibleAtOnce) {
    store->setInt("level", 12);
    store->setFloat("sensitivity", 1.75f);
    store->setString("name", "Runner");
    EXPECT_EQ(store->getInt("level", -1), 12);
    EXPECT_EQ(store->getFloat("sensitivity", -1), 1.75f);
    EXPECT_EQ(store->getString("name", "?"), "Runner");
    EXPECT_TRUE(store->hasKey("level"));
    EXPECT_TRUE(store->hasUnsavedChanges());
    store->setInt("level", 13);
    EXPECT_EQ(store->getInt("level", -1), 13);
}

// A value is found only through the getter of the type it was set with. Nothing is converted, and
// a mismatch is no error: it looks the same as an absent key, which only hasKey can tell apart.
TEST_P(PrefsSemantics, AnotherTypeGivesTheDefault) {
    store->setInt("k", 5);
    EXPECT_EQ(store->getString("k", "dflt"), "dflt");
    // The int 5 does not widen to 5.0f; the caller gets 1.5f.
    EXPECT_EQ(store->getFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(store->getInt("k", 0), 5);
    EXPECT_TRUE(store->hasKey("k"));

    store->setString("k", "5");  // a set replaces the type too
    // The text "5" is not parsed as a number, and the int 5 stored earlier under this key is gone.
    EXPECT_EQ(store->getInt("k", -1), -1);
    EXPECT_EQ(store->getString("k"), "5");

    store->setFloat("f", 2.0f);
    // Even a float with a whole value, 2.0f, is not readable as an int.
    EXPECT_EQ(store->getInt("f", 9), 9);
    EXPECT_EQ(store->getString("f", "x"), "x");
}

TEST_P(PrefsSemantics, DeleteKeyAndDeleteAll) {
    store->setInt("a", 1);
    store->setInt("b", 2);
    store->setString("c", "three");
    store->deleteKey("b");
    EXPECT_FALSE(store->hasKey("b"));
    EXPECT_EQ(store->getInt("b", -2), -2);
    store->deleteKey("never there");  // harmless
    EXPECT_TRUE(store->hasKey("a"));
    store->deleteAll();
    EXPECT_FALSE(store->hasKey("a"));
    EXPECT_FALSE(store->hasKey("c"));
    EXPECT_TRUE(store->snapshot().empty());
    store->setInt("a", 4);  // usable after deleteAll
    EXPECT_EQ(store->getInt("a"), 4);
}

TEST_P(PrefsSemantics, SnapshotIsSortedByKey) {
    store->setString("zeta", "z");
    store->setInt("alpha", 1);
    store->setFloat("Mid", 0.5f);
    store->setInt("\xC3\xA9t\xC3\xA9", 3);  // "été": above ASCII in byte order
    auto snap = store->snapshot();
    ASSERT_EQ(snap.size(), 4u);
    // Order goes by byte value, not by alphabet or case: 'M' is 77, 'a' is 97, 'z' is 122 and the
    // first byte of the accented key is 195. Comparing bytes as signed chars would put that last
    // key first.
    EXPECT_EQ(snap[0].first, "Mid");
    EXPECT_EQ(snap[1].first, "alpha");
    EXPECT_EQ(snap[2].first, "zeta");
    EXPECT_EQ(snap[3].first, "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(std::get<float>(snap[0].second), 0.5f);
    EXPECT_EQ(std::get<int>(snap[1].second), 1);
    EXPECT_EQ(std::get<std::string>(snap[2].second), "z");
}

// Events arrive in call order, one for each set, deleted key and successful save, whether or not
// the call changed anything.
TEST_P(PrefsSemantics, ObserverHearsEverySetDeleteAndSave) {
    std::vector<PrefsEvent> events;
    store->setObserver([&](const PrefsEvent& e) { events.push_back(e); });
    store->setInt("b", 1);
    store->setInt("b", 1);  // same value: still reported
    store->setString("a", "x");
    store->setFloat("c", 0.5f);
    store->deleteKey("c");
    store->deleteKey("absent");
    auto s = store->save();
    ASSERT_TRUE(s.ok()) << s.error().message;
    store->setInt("d", 4);
    // Key "c" was deleted earlier, so deleteAll reports only the three keys still present and
    // sends no event for the clearing as a whole.
    store->deleteAll();  // a, b, d in key order
    ASSERT_TRUE(store->save().ok());

    using Op = PrefsEvent::Op;
    // Six sets and deletes, a save, one set, three deletes from deleteAll and a last save make 12.
    // The check is fatal because the lines below index events directly.
    ASSERT_EQ(events.size(), 12u);
    // Compares one event in full. Passing {} for v means a default-constructed Value, which is
    // what Delete and Save events must carry; a Save has an empty key as well.
    auto expect = [&](size_t i, Op op, const std::string& key, const PrefsStore::Value& v) {
        EXPECT_EQ(events[i].op, op) << "event " << i;
        EXPECT_EQ(events[i].key, key) << "event " << i;
        EXPECT_EQ(events[i].value, v) << "event " << i;
    };
    expect(0, Op::Set, "b", 1);
    expect(1, Op::Set, "b", 1);
    expect(2, Op::Set, "a", std::string("x"));
    expect(3, Op::Set, "c", 0.5f);
    expect(4, Op::Delete, "c", {});
    expect(5, Op::Delete, "absent", {});
    expect(6, Op::Save, "", {});
    expect(7, Op::Set, "d", 4);
    expect(8, Op::Delete, "a", {});
    expect(9, Op::Delete, "b", {});
    expect(10, Op::Delete, "d", {});
    expect(11, Op::Save, "", {});
}

TEST_P(PrefsSemantics, ObserverSeesTheChangeAlreadyMade) {
    bool sawValue = false;
    // The observer reads the store from inside the callback, so a set has to store the value
    // before it notifies, and getters must work during the notification. If the order were
    // swapped, getInt would give -1 here.
    store->setObserver([&](const PrefsEvent& e) {
        if (e.op == PrefsEvent::Op::Set) sawValue = store->getInt(e.key, -1) == 42;
    });
    store->setInt("answer", 42);
    EXPECT_TRUE(sawValue);
}

// Keys are plain byte strings: empty, quoted, SQL-like, non-ASCII, very long or containing a NUL.
// They are read back from the same open store, so this covers saving such keys but not reopening
// them.
TEST_P(PrefsSemantics, ArbitraryKeys) {
    const std::vector<std::string> keys = {
        "",
        "with spaces",
        "single ' quote",
        "double \" quote",
        "'); DROP TABLE prefs; --",
        "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xF0\x9F\x8F\x83",  // 日本語 🏃
        std::string("embedded\0nul", 12),
        std::string(5000, 'k'),
    };
    // Each key gets its own number, 100 to 107, so two keys merged into one would show up as a
    // wrong value as well as a smaller snapshot.
    for (size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(store->save().ok());
    for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(store->getInt(keys[i], -1), static_cast<int>(i) + 100);
    // A key cut at its NUL byte would be stored as "embedded", and this would then find it.
    EXPECT_FALSE(store->hasKey("embedded"));
    EXPECT_EQ(store->snapshot().size(), keys.size());
}

// Without a file, save() still succeeds and clears the unsaved flag, so code using a store need
// not know which kind it has. The empty path is what marks a store with no file.
TEST(PrefsInMemory, SaveOnlyMarksChangesSaved) {
    auto store = PrefsStore::inMemory();
    EXPECT_TRUE(store->path().empty());
    store->setInt("x", 1);
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_TRUE(store->save().ok());
    EXPECT_FALSE(store->hasUnsavedChanges());
    EXPECT_EQ(store->getInt("x"), 1);
}

TEST(PrefsFile, OnlySavedValuesSurviveReopen) {
    TempDir dir;
    {
        auto store = openOk(dir.path());
        ASSERT_NE(store, nullptr);
        store->setInt("saved_int", 1);
        store->setFloat("saved_float", 0.1f);
        store->setString("saved_string", "hello");
        store->setInt("changed_later", 10);
        store->setInt("deleted_and_saved", 5);
        store->setInt("deleted_unsaved", 6);
        ASSERT_TRUE(store->save().ok());
        // The key is already on disk from the save above, so the second save has to remove its
        // row; leaving it out of the written values would not be enough.
        store->deleteKey("deleted_and_saved");
        ASSERT_TRUE(store->save().ok());
        EXPECT_FALSE(store->hasUnsavedChanges());

        // From here on nothing is saved. The block covers a changed value, a new key, a deleted
        // saved key, and a key both set and deleted since the last save.
        store->setInt("changed_later", 11);
        store->setInt("never_saved", 7);
        store->deleteKey("deleted_unsaved");
        store->setInt("set_then_deleted", 8);
        store->deleteKey("set_then_deleted");
        EXPECT_TRUE(store->hasUnsavedChanges());
    }  // destroyed without save: the last changes are dropped
    auto store = openOk(dir.path());
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->hasUnsavedChanges());
    EXPECT_EQ(store->getInt("saved_int", -1), 1);
    EXPECT_EQ(store->getFloat("saved_float", -1), 0.1f);
    EXPECT_EQ(store->getString("saved_string"), "hello");
    // The last saved value, 10, comes back, not the 11 that was only in memory.
    EXPECT_EQ(store->getInt("changed_later", -1), 10);
    EXPECT_FALSE(store->hasKey("deleted_and_saved"));
    EXPECT_EQ(store->getInt("deleted_unsaved", -1), 6);
    EXPECT_FALSE(store->hasKey("never_saved"));
    EXPECT_FALSE(store->hasKey("set_then_deleted"));
    // Six keys were saved first and one was then deleted with a save, which leaves five.
    EXPECT_EQ(store->snapshot().size(), 5u);
}

// Covers the edges of each type: signed zero, a denormal, infinities and NaN for floats, both
// limits for ints, and strings that are empty, long or contain a NUL.
TEST(PrefsFile, ValuesRoundTripExactly) {
    TempDir dir;
    const float floats[] = {0.0f,
                            -0.0f,
                            1.0f / 3.0f,
                            -1e-38f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    const int ints[] = {0, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    const std::string strings[] = {"",
                                   "plain",
                                   "\xE2\x9C\x93 unicode",
                                   std::string("nul\0inside", 10),
                                   std::string(100000, 'x'),
                                   "line\nbreak 'q' \"qq\""};
    {
        auto store = openOk(dir.path());
        ASSERT_NE(store, nullptr);
        for (size_t i = 0; i < std::size(floats); ++i) store->setFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(ints); ++i) store->setInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(strings); ++i) store->setString("s" + std::to_string(i), strings[i]);
        ASSERT_TRUE(store->save().ok());
    }
    auto store = openOk(dir.path());
    ASSERT_NE(store, nullptr);
    for (size_t i = 0; i < std::size(floats); ++i) {
        // The fallbacks in these loops (12345.0f, 1 and "?") are not among the tested values, so a
        // lost key cannot pass as a correct one. With 0 as the fallback, a missing "f0" would go
        // unnoticed.
        float got = store->getFloat("f" + std::to_string(i), 12345.0f);
        uint32_t want = 0, have = 0;
        // Bits are compared because -0.0f == 0.0f is true, so an ordinary comparison would miss a
        // lost sign.
        std::memcpy(&want, &floats[i], 4);
        std::memcpy(&have, &got, 4);
        // NaN never equals itself and its bits may differ after storage, so any NaN is accepted.
        if (std::isnan(floats[i]))
            EXPECT_TRUE(std::isnan(got)) << "f" << i;
        else
            EXPECT_EQ(have, want) << "f" << i << ": " << got << " vs " << floats[i];
    }
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store->getInt("i" + std::to_string(i), 1), ints[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(store->getString("s" + std::to_string(i), "?"), strings[i]);
}

TEST(PrefsFile, DeleteAllThenSaveEmptiesTheFile) {
    TempDir dir;
    {
        auto store = openOk(dir.path());
        for (int i = 0; i < 50; ++i) store->setInt("k" + std::to_string(i), i);
        ASSERT_TRUE(store->save().ok());
        // deleteAll and the set after it go into the same save, so their order matters: the 50 old
        // rows must go while "kept" stays. Clearing the table after writing new values would lose
        // it.
        store->deleteAll();
        store->setString("kept", "after deleteAll");
        ASSERT_TRUE(store->save().ok());
    }
    auto store = openOk(dir.path());
    ASSERT_NE(store, nullptr);
    auto snap = store->snapshot();
    ASSERT_EQ(snap.size(), 1u);
    EXPECT_EQ(snap[0].first, "kept");
}

TEST(PrefsFile, ManySessionsAccumulate) {
    TempDir dir;
    for (int session = 1; session <= 5; ++session) {
        auto store = openOk(dir.path());
        ASSERT_NE(store, nullptr);
        // Each pass reads what the previous one saved: session 1 finds no key and gets 0, session
        // 2 finds 1, and so on. The store is destroyed at the end of each pass, before the next
        // one opens the file.
        EXPECT_EQ(store->getInt("launches", 0), session - 1);
        store->setInt("launches", session);
        store->setString("session" + std::to_string(session), "seen");
        ASSERT_TRUE(store->save().ok());
    }
    auto store = openOk(dir.path());
    EXPECT_EQ(store->getInt("launches"), 5);
    // One launches key, overwritten each time, plus session1 to session5.
    EXPECT_EQ(store->snapshot().size(), 6u);
}

TEST(PrefsFile, CreatesTheFolderWithParents) {
    TempDir dir;
    auto nested = dir.path() / "a" / "b" / "parkour";
    auto store = openOk(nested);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->path(), nested / "prefs.sqlite3");
    // The file exists as soon as open() returns, with no save needed.
    EXPECT_TRUE(std::filesystem::is_regular_file(nested / "prefs.sqlite3"));
}

// Reads the file through SQLite directly, so a change to the table, its type names or the version
// fails here even if the store can still read its own files.
TEST(PrefsFile, FileIsWalWithTheDocumentedSchema) {
    TempDir dir;
    {
        auto store = openOk(dir.path());
        store->setInt("i", 3);
        store->setFloat("f", 2.5f);
        store->setString("s", "text");
        ASSERT_TRUE(store->save().ok());
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir.path() / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    // Runs a query and flattens the result to text, with '|' between columns and ';' between rows,
    // so a whole table compares as one string. The text is copied at once because SQLite's pointer
    // is valid only until the next step.
    auto one = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sql;
        std::string out;
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!out.empty()) out += ";";
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) out += "|";
                const unsigned char* t = sqlite3_column_text(st, c);
                out += t ? reinterpret_cast<const char*>(t) : "NULL";
            }
        }
        sqlite3_finalize(st);
        return out;
    };
    // WAL mode is recorded in the database file, so this separate connection sees it too.
    EXPECT_EQ(one("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(one("PRAGMA user_version"), "1");
    // The type column holds the store's own name for the type, while typeof shows how SQLite
    // really stored the value; the int 3 gives "i|int|integer|3".
    EXPECT_EQ(one("SELECT key, type, typeof(value), value FROM prefs ORDER BY key"),
              "f|float|real|2.5;i|int|integer|3;s|string|text|text");
    sqlite3_close(db);
}

TEST(PrefsFile, FailedSaveKeepsChangesPendingAndRetries) {
    // Another connection holds the write lock, so the save cannot begin.
    TempDir dir;
    auto store = openOk(dir.path());
    ASSERT_NE(store, nullptr);
    store->setInt("a", 1);
    ASSERT_TRUE(store->save().ok());
    std::vector<PrefsEvent::Op> ops;
    // Set after the first save, so ops holds only what happens from here on.
    store->setObserver([&](const PrefsEvent& e) { ops.push_back(e.op); });
    store->setInt("a", 2);
    store->setInt("b", 3);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite3").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock right away. A plain BEGIN would wait for the first write and
    // leave the store free to save.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto failed = store->save();
    ASSERT_FALSE(failed.ok());
    EXPECT_NE(failed.error().message.find("save failed"), std::string::npos) << failed.error().message;
    EXPECT_NE(failed.error().message.find((dir.path() / "prefs.sqlite3").string()), std::string::npos);
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_EQ(store->getInt("a"), 2);  // memory keeps the new values
    // The lock has to be released before the retry, or that save would fail the same way.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    auto retried = store->save();
    ASSERT_TRUE(retried.ok()) << retried.error().message;
    EXPECT_FALSE(store->hasUnsavedChanges());
    // Two sets and a single Save: the failed attempt is not reported to the observer.
    EXPECT_EQ(ops, (std::vector<PrefsEvent::Op>{PrefsEvent::Op::Set, PrefsEvent::Op::Set, PrefsEvent::Op::Save}));
    // Closes the old store first. With the assignment alone, the new store would open while the
    // old one was still alive.
    store.reset();
    store = openOk(dir.path());
    EXPECT_EQ(store->getInt("a"), 2);
    EXPECT_EQ(store->getInt("b"), 3);
}

TEST(PrefsFile, DestructorDoesNotSave) {
    TempDir dir;
    {
        auto store = openOk(dir.path());
        store->setInt("x", 1);
    }
    auto store = openOk(dir.path());
    EXPECT_FALSE(store->hasKey("x"));
}

TEST(PrefsFile, EmptyFileIsAnEmptyStore) {
    // What a process killed between creating the file and writing it leaves.
    TempDir dir;
    // SQLite accepts a zero-length file as an empty database, so open() has to set up the table
    // here just as for a new file; the save below would fail without it.
    prefs_test::writeFile(dir.path() / "prefs.sqlite3", "");
    auto store = openOk(dir.path());
    ASSERT_NE(store, nullptr);
    store->setInt("x", 1);
    ASSERT_TRUE(store->save().ok());
    store.reset();
    store = openOk(dir.path());
    EXPECT_EQ(store->getInt("x"), 1);
}

// Follows events from the store through journalObserver to the journal's sink, comparing exact
// text, so the order of the fields counts as well as their values.
TEST(PrefsJournal, EventsBecomePrefsLines) {
    engine::Journal journal;
    std::vector<std::string> lines;
    journal.setSink([&](const engine::ojson& line) { lines.push_back(line.dump()); });
    auto store = PrefsStore::inMemory();
    store->setObserver(engine::journalObserver(journal));
    store->setInt("i", 3);
    store->setString("s", "v");
    // 0.5 is exact in binary and prints the same as float or double. A value such as 0.1f, widened
    // to double, would print as 0.10000000149011612.
    store->setFloat("f", 0.5f);
    store->deleteKey("i");
    ASSERT_TRUE(store->save().ok());
    ASSERT_EQ(lines.size(), 5u);
    // Nothing in this test advances the frame or the clocks, so every line starts with the same
    // zeros.
    const std::string stamp = R"({"frame":0,"t":0.0,"rt":0.0,"kind":"prefs",)";
    EXPECT_EQ(lines[0], stamp + R"("op":"set","key":"i","type":"int","value":3})");
    EXPECT_EQ(lines[1], stamp + R"("op":"set","key":"s","type":"string","value":"v"})");
    EXPECT_EQ(lines[2], stamp + R"("op":"set","key":"f","type":"float","value":0.5})");
    // A delete carries no type or value, and a save no key either; those fields are left out
    // rather than written as null.
    EXPECT_EQ(lines[3], stamp + R"("op":"delete","key":"i"})");
    EXPECT_EQ(lines[4], stamp + R"("op":"save"})");
}

}  // namespace
