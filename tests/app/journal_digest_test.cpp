// The journal of a shipped scenario is pinned by its SHA-256, so the bytes
// the README promises on every machine are checked across machines and
// builds, not only between two runs in one process. The sanitizer build runs
// this test too, against the same digest: instrumented code that journals
// other bytes (an uninitialised read, an order taken from addresses) fails.

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "app/headless_run.hpp"
#include "engine/platform/paths.hpp"
#include "temp_dir.hpp"

namespace app_test {
namespace {

namespace fs = std::filesystem;

std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr), 1);
    std::ostringstream hex;
    for (unsigned int i = 0; i < size; ++i) hex << std::hex << std::setw(2) << std::setfill('0') << int(digest[i]);
    return hex.str();
}

// The pinned digest (the line "digest HEX").
std::string pinned() {
    std::ifstream in(fs::path(PARKOUR_TESTS_DIR) / "app" / "journal_digests.txt");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("digest ", 0) == 0) return line.substr(7);
    return {};
}

// Runs the way tools/journal_digest.sh does: from an empty folder, the
// scenario copied in under a fixed name, so no path of the machine reaches
// the journal.
class JournalDigest : public ::testing::Test {
protected:
    void SetUp() override {
        before_ = fs::current_path();
        fs::copy_file(engine::dataRoot() / "scenarios" / "demo.json", tmp_.path() / "demo.json");
        fs::current_path(tmp_.path());
    }
    void TearDown() override { fs::current_path(before_); }

    std::string journalBytes() {
        parkour::app::RunOptions o;
        o.scenario = "demo.json";
        o.dataDir = "data";
        o.journal = "journal.jsonl";
        o.logToStderr = false;
        std::ostringstream out, err;
        auto r = parkour::app::runScenario(o, out, err);
        EXPECT_EQ(r.exitCode, 0) << r.message;
        std::ifstream in("journal.jsonl", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    TempDir tmp_;
    fs::path before_;
};

TEST_F(JournalDigest, TheDemoJournalHasThePinnedBytes) {
    const std::string bytes = journalBytes();
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(tmp_.path().string()), std::string::npos) << "the journal names the machine's folder";
    EXPECT_EQ(sha256Hex(bytes), pinned())
        << "the demo journal's bytes changed (" PARKOUR_DIGEST_FLAVOUR " build). If the game's behaviour changed on "
           "purpose, re-pin with tools/journal_digest.sh --pin and say why in the commit; if only the sanitizer "
           "build differs, the run reads something it should not (tools/journal_digest.sh build/asan shows it)";
}

TEST(JournalDigestHash, IsSha256) {
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace app_test
