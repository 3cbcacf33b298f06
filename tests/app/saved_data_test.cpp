// A run and the player's saved data: the state a scenario starts from, the
// game's own save operations, a journal that must never overwrite saved
// data, and saves that fail (the run must say so, not end "ok").

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include "app/interrupt.hpp"
#include "engine/storage/prefs_store.hpp"
#include "run_fixture.hpp"

namespace app_test {
namespace {

using parkour::app::RunStatus;
using parkour::app::runStatusName;

// Drives scenarios through the fixture's run() and then judges what they left behind: exit code,
// message, journal lines, and the prefs store reopened from disk with openStore(). Data folders
// are numbered by run() calls, as samePaths_ stays false here, so dataDir(1) belongs to the first
// run of a test and later runs get later numbers unless a tweak points them elsewhere. openStore()
// records a failure and returns null when the store does not open, so callers assert on the
// pointer before using it.
std::unique_ptr<engine::PrefsStore> openStore(const std::filesystem::path& dir) {
    auto s = engine::PrefsStore::open(dir);
    EXPECT_TRUE(s.ok()) << (s.ok() ? "" : s.error().message);
    return s.ok() ? std::move(s.value()) : nullptr;
}

TEST_F(HeadlessRunTest, ScenarioPrefsAreSavedBeforeTheFirstSceneLoads) {
    auto r = run(R"({"prefs": {"Coins": 250, "Volume": 0.7, "PlayerName": "Ann"}, "steps": [{"dump": "prefs"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.outcome.message;
    const auto& j = r.outcome.journal;
    std::size_t firstSet = 0, save = 0, load = 0;
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!firstSet && j[i]["kind"] == "prefs" && j[i]["op"] == "set") firstSet = i;
        if (!save && j[i]["kind"] == "prefs" && j[i]["op"] == "save") save = i;
        if (!load && j[i]["kind"] == "scene") load = i;
    }
    // The firstSet test is needed: a missing set would leave 0, and 0 < save would still hold.
    EXPECT_TRUE(firstSet && firstSet < save && save < load) << "set, saved, then the scene";
    // A float dumps as the float it is.
    auto dump = linesOf(r.outcome, "dump").at(0);
    // Compared as text: 0.7 widened from float to double would print as 0.699999988079071 and
    // fail.
    EXPECT_EQ(dump["snapshot"].dump(), R"({"Coins":250,"PlayerName":"Ann","Volume":0.7})");
    EXPECT_NE(r.journalText.find(R"("key":"Volume","type":"float","value":0.7})"), std::string::npos);

    auto store = openStore(dataDir(1));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("Coins"), 250);
    EXPECT_EQ(store->getFloat("Volume"), 0.7f);
    EXPECT_EQ(store->getString("PlayerName"), "Ann");
}

TEST_F(HeadlessRunTest, SaveDataOperationsCanBeCalled) {
    // 123456789 is stored as 99999999 and false as the int 0; the last step checks both inside the
    // run, and the reopened store checks Coins again on disk.
    auto r = run(R"({"steps": [
        {"call": {"component": "SaveData", "method": "Coins", "args": [123456789]}},
        {"call": {"component": "SaveData", "method": "Music", "args": [false]}},
        {"call": {"component": "SaveData", "method": "SetOwned", "args": ["hat_3", true]}},
        {"call": {"component": "SaveData", "method": "SaveIntList", "args": ["Levels", [1, 2]]}},
        {"expect": {"all": [{"prefs": "Coins", "equals": 99999999}, {"prefs": "Music", "equals": 0}]}}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.outcome.message;
    auto store = openStore(dataDir(1));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("Coins"), 99999999) << "clamped as the game clamps it";
    EXPECT_TRUE(store->hasKey("SHOP_ITEM_hat_3"));
    EXPECT_TRUE(store->hasKey("Levels"));
}

TEST_F(HeadlessRunTest, StartLineCarriesTheRunsSettingsAndDumpsShowDeviceAndClock) {
    auto r = run(R"({"seed": 9, "fps": 30, "start_time": "2026-06-01T20:00:00+02:00", "device": {"model": "Pixel"},
                     "steps": [{"run": 1.5}, {"dump": "device"}, {"dump": "clock"}]})");
    ASSERT_EQ(r.outcome.exitCode, 0) << r.outcome.message;
    const auto& start = r.outcome.journal.front();
    EXPECT_EQ(start["seed"], 9);
    EXPECT_EQ(start["fps"], 30);
    EXPECT_EQ(start["start_time"], "2026-06-01T20:00:00+02:00");
    EXPECT_EQ(start["local_time"], "2026-06-01T20:00:00");
    EXPECT_EQ(start["data_dir"], dataDir(1).string());
    EXPECT_EQ(start["scenario"].get<std::string>().find("scenario1.json") != std::string::npos, true);
    // Overriding one field keeps the profile's name, and a field not given, such as the screen
    // below, keeps its default.
    EXPECT_EQ(start["device"]["name"], "defaults");
    EXPECT_EQ(start["device"]["model"], "Pixel");

    auto dumps = linesOf(r.outcome, "dump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["snapshot"]["model"], "Pixel");
    EXPECT_EQ(dumps[0]["snapshot"]["screen"].dump(), "[1920,1080]");
    const auto& clock = dumps[1]["snapshot"];
    // 20:00:00 plus 1.5 seconds reads 20:00:01: the half second is dropped, not rounded up.
    EXPECT_EQ(clock["local_time"], "2026-06-01T20:00:01");
    EXPECT_EQ(clock["utc_offset_seconds"], 7200);
    // Compared with a tolerance, as 45 frames of 1/30 second need not add up to exactly 1.5.
    EXPECT_NEAR(clock["real_time"].get<double>(), 1.5, 1e-9);
    EXPECT_EQ(clock["time_scale"], 1.0);
    EXPECT_EQ(clock["fps"], 30);
}

// The journal is truncated when it opens: it may be no file the run reads or saves.
TEST_F(HeadlessRunTest, AJournalOverTheRunsOwnFilesIsRefusedBeforeAnythingOpens) {
    auto seeded = run(R"({"prefs": {"Coins": 77}, "steps": []})");
    ASSERT_EQ(seeded.outcome.exitCode, 0) << seeded.outcome.message;
    const auto data = dataDir(1);
    const auto store = data / "prefs.sqlite3";
    const std::string storeBytes = readFile(store);
    std::filesystem::create_symlink(store, tmp_ / "link-to-store");
    ASSERT_EQ(::link(store.c_str(), (tmp_ / "hard-link").c_str()), 0);
    // A link to a file not there yet: opening it would create the file in the data folder.
    std::filesystem::create_symlink(data / "new.jsonl", tmp_ / "dangling");
    std::filesystem::create_symlink(tmp_ / "dangling", tmp_ / "link-to-dangling");
    const auto remote = tmp_ / "remote.json";
    writeFile(remote, "{}");
    const auto scene = root() / "scenes" / "first.json";
    const std::string sceneBytes = readFile(scene);

    struct Target {
        const char* name;
        std::filesystem::path journal;  // empty: the scenario file itself
        const char* says;
    };
    const Target targets[] = {
        {"scenario", {}, "is the scenario file"},
        {"store", store, "in the data folder"},
        {"other_file_in_folder", data / "notes.jsonl", "in the data folder"},
        {"dotdot", tmp_ / "x" / ".." / "data1" / "prefs.sqlite3", "in the data folder"},
        {"symlink", tmp_ / "link-to-store", "in the data folder"},
        {"hard_link", tmp_ / "hard-link", "same file as"},
        {"dangling_link", tmp_ / "dangling", "in the data folder"},
        {"link_to_dangling_link", tmp_ / "link-to-dangling", "in the data folder"},
        {"remote_config", remote, "is the --remote-config file"},
        {"a_scene", scene, "in the game's data"},
        {"the_build_list", root() / "scenes" / "build.json", "in the game's data"},
        {"new_file_in_game_data", root() / "journal.jsonl", "in the game's data"},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.name);
        auto r = run(R"({"steps": [{"run": 1}]})", [&](auto& o) {
            o.dataDir = data;
            o.journal = t.journal.empty() ? *o.scenario : t.journal;
            o.remoteConfig = remote.string();
        });
        EXPECT_EQ(r.outcome.exitCode, 2);
        EXPECT_NE(r.outcome.message.find(t.says), std::string::npos) << r.outcome.message;
        EXPECT_NE(r.err.find("--journal"), std::string::npos) << r.err;
        EXPECT_EQ(readFile(store), storeBytes) << "the store is untouched";
        EXPECT_EQ(readFile(scene), sceneBytes) << "the game's data is untouched";
        EXPECT_EQ(readFile(remote), "{}");
        EXPECT_FALSE(std::filesystem::exists(data / "new.jsonl")) << "nothing made through the link";
    }
    // Also when the scenario itself is bad.
    auto bad = run(R"({"steps": [{"jump": 1}]})", [&](auto& o) {
        o.dataDir = data;
        o.journal = store;
    });
    EXPECT_EQ(bad.outcome.exitCode, 2);
    EXPECT_NE(bad.outcome.message.find("in the data folder"), std::string::npos) << bad.outcome.message;
    EXPECT_EQ(readFile(store), storeBytes);
    auto store2 = openStore(data);
    ASSERT_TRUE(store2);
    EXPECT_EQ(store2->getInt("Coins"), 77);
}

TEST_F(HeadlessRunTest, FailedSavesEndTheRunAsSaveFailedNamingWhatWasLost) {
    // The store stops taking writes after the first call; both the background
    // save and the end-of-run save fail.
    auto r = run(R"({"steps": [{"call": {"component": "Probe", "method": "JamStore"}},
                               {"call": {"component": "Probe", "method": "Keep", "args": [40]}},
                               {"background": 1}, {"run": 0.1}]})");
    EXPECT_EQ(r.outcome.exitCode, 6);
    EXPECT_EQ(r.outcome.status, RunStatus::SaveFailed);
    const std::string& m = r.outcome.message;
    EXPECT_NE(m.find("going to the background"), std::string::npos) << m;
    EXPECT_NE(m.find("at the end of the run"), std::string::npos) << m;
    EXPECT_NE(m.find("not saved: \"Coins\""), std::string::npos) << m;
    EXPECT_EQ(r.outcome.journal.back()["status"], "save_failed");
    EXPECT_EQ(r.outcome.journal.back()["exit"], 6);

    // A run that failed otherwise keeps its status and adds what was lost.
    auto failed = run(R"({"steps": [{"call": {"component": "Probe", "method": "JamStore"}},
                                    {"call": {"component": "Probe", "method": "Keep", "args": [40]}},
                                    {"click": "Canvas/Locked"}]})");
    // The click on the locked button decides the exit code; the lost save adds to the message but
    // does not turn 5 into 6.
    EXPECT_EQ(failed.outcome.exitCode, 5);
    EXPECT_NE(failed.outcome.message.find("saved data was lost"), std::string::npos) << failed.outcome.message;
}

// A journal the disk stops taking ends the run at the end of that frame (or
// step): the lines from then on would be lost, so nothing is played for them.
TEST_F(HeadlessRunTest, AJournalThatCannotBeWrittenEndsTheRunThereAsSaveFailed) {
    // Full from the first line: the run ends before its first step.
    auto r = run(R"({"steps": [{"run": 5}, {"dump": "scene"}]})",
                 [](auto& o) { o.journal = std::filesystem::path("/dev/full"); });
    EXPECT_EQ(r.outcome.exitCode, 6);
    EXPECT_EQ(r.outcome.status, RunStatus::SaveFailed);
    EXPECT_NE(r.outcome.message.find("/dev/full"), std::string::npos) << r.outcome.message;
    EXPECT_NE(r.outcome.message.find("No space left"), std::string::npos) << r.outcome.message;
    EXPECT_EQ(r.outcome.realTime, 0.0) << "no frame ran";
    EXPECT_TRUE(linesOf(r.outcome, "step").empty());

    // Full in the middle: files of this process may grow to 64 KiB, and a
    // chatty game passes that within a few seconds of a 30-second run.
    struct FileSizeCap {
        rlimit before{};
        FileSizeCap() {
            ::getrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the cap fails instead of killing the process
            rlimit cap = before;
            cap.rlim_cur = 64 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &cap);
        }
        ~FileSizeCap() {
            ::setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, SIG_DFL);
        }
    };
    RunResult mid;
    {
        FileSizeCap cap;
        mid = run(R"({"steps": [{"call": {"component": "Probe", "method": "Chat"}}, {"run": 30}]})");
    }
    EXPECT_EQ(mid.outcome.exitCode, 6) << mid.outcome.message;
    EXPECT_NE(mid.outcome.message.find("could not be written"), std::string::npos) << mid.outcome.message;
    EXPECT_LT(mid.outcome.realTime, 10.0) << "stopped soon after the disk filled, not after the whole run";
    EXPECT_GT(mid.outcome.realTime, 0.5);
    EXPECT_EQ(mid.outcome.journal.back()["status"], "save_failed");
    EXPECT_EQ(mid.outcome.message.find("(also"), std::string::npos) << "said once: " << mid.outcome.message;
}

// The program's own handlers, not the test's: a file-size cap (ulimit -f)
// raises SIGXFSZ on the write past it, which killed the program with no end
// line (exit 153) before the write could fail as a full disk does.
TEST_F(HeadlessRunTest, AFileSizeCapFailsTheWriteInsteadOfKillingTheProgram) {
    EXPECT_EXIT(
        {
            parkour::app::installInterruptHandlers();
            rlimit cap{};
            ::getrlimit(RLIMIT_FSIZE, &cap);
            cap.rlim_cur = 64 * 1024;
            ::setrlimit(RLIMIT_FSIZE, &cap);
            auto r = run(R"({"steps": [{"call": {"component": "Probe", "method": "Chat"}}, {"run": 30}]})");
            std::cerr << runStatusName(r.outcome.status) << ": " << r.outcome.message << std::endl;
            std::_Exit(r.outcome.exitCode);
        },
        ::testing::ExitedWithCode(6), "save_failed: .*could not be written");
}

// SQLite's file layer as on a full disk: files open, writes fail. Installed
// as the default for the test's lifetime.
class FullDisk {
public:
    FullDisk() {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "full-disk";
        vfs_.pAppData = this;
        vfs_.xOpen = &FullDisk::open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }

private:
    static int open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FullDisk*>(vfs->pAppData);
        const int rc = self->real_->xOpen(self->real_, name, file, flags, outFlags);
        if (rc != SQLITE_OK || !file->pMethods) return rc;
        // The same file, its methods but one: every write finds the disk full.
        self->methods_ = *file->pMethods;
        self->methods_.xWrite = [](sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_FULL; };
        file->pMethods = &self->methods_;
        return rc;
    }

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
};

TEST_F(HeadlessRunTest, AStoreThatCannotBeCreatedOnAFullDiskIsSaveFailedNotLoadFailed) {
    // In a child process: SQLite keeps per-file state of its own that a
    // failed creation on the shimmed layer may leave behind for later tests.
    EXPECT_EXIT(
        {
            FullDisk full;
            auto r = run(R"({"steps": [{"run": 1}]})");
            std::cerr << runStatusName(r.outcome.status) << ": " << r.outcome.message
                      << (linesOf(r.outcome, "scene").empty() ? " (nothing played)" : " (played)") << std::endl;
            std::_Exit(r.outcome.exitCode);
        },
        ::testing::ExitedWithCode(6),
        "save_failed: saved data cannot be kept: prefs store [^ ]*data1/prefs.sqlite3: .*full.*\\(nothing played\\)");

    // A file that is not a store stays what it was: a load failure, the file untouched.
    writeFile(dataDir(9) / "prefs.sqlite3", "not a store");
    auto bad = run(R"({"steps": []})", [&](auto& o) { o.dataDir = dataDir(9); });
    EXPECT_EQ(bad.outcome.exitCode, 4) << bad.outcome.message;
    EXPECT_EQ(readFile(dataDir(9) / "prefs.sqlite3"), "not a store");
}

TEST_F(HeadlessRunTest, AnInterruptStopsAtTheEndOfTheFrameAndSaves) {
    auto r = run(R"({"steps": [{"call": {"component": "Probe", "method": "Keep", "args": [8]}},
                               {"call": {"component": "Probe", "method": "SignalSoon"}}, {"run": 10}]})");
    // The interrupt flag outlives the run; left set, it could stop the next run in this process.
    parkour::app::clearInterrupt();
    // The shell's convention for a process ended by a signal: 128 plus SIGTERM's 15.
    EXPECT_EQ(r.outcome.exitCode, 128 + 15);
    EXPECT_EQ(r.outcome.status, RunStatus::Interrupted);
    const auto& end = r.outcome.journal.back();
    EXPECT_EQ(end["status"], "interrupted");
    EXPECT_EQ(end["frame"], 1) << "the frame in which the signal came ran to its end";
    auto store = openStore(dataDir(1));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("Coins"), 8);
}

}  // namespace
}  // namespace app_test
