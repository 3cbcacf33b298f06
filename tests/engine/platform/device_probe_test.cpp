/*
 * Checks how a device profile is read from the text files of a Linux system. The fixture writes
 * files under a temporary root and then probes that root, so the results depend on what a test has
 * put there and not on the machine running it; the files must be written before probe() is called.
 * Missing or unusable files have to leave the defaults in place, except that the battery becomes
 * -1. The last test probes the real machine and can therefore check only ranges and non-empty
 * text.
 */
#include <gtest/gtest.h>

#include "engine/platform/device_profile.hpp"
#include "temp_dir.hpp"

using engine::DeviceProfile;
using platform_test::TempDir;
using platform_test::writeFile;

namespace {

// A fake system root laid out as a laptop's /proc, /sys and /etc.
class FakeSystem : public ::testing::Test {
protected:
    // Keep rel free of a leading slash: joining an absolute path would replace the temporary root
    // instead of extending it.
    void put(const std::string& rel, const std::string& text) { writeFile(root_.path() / rel, text); }
    DeviceProfile probe() const { return DeviceProfile::fromSystemRoot(root_.path()); }
    TempDir root_;
};

TEST_F(FakeSystem, ReadsTheMachineFacts) {
    put("proc/meminfo", "MemTotal:       16314516 kB\nMemFree:         1234567 kB\n");
    // A mains adapter and a wireless mouse come before the laptop battery.
    put("sys/class/power_supply/AC/type", "Mains\n");
    put("sys/class/power_supply/AC/online", "1\n");
    put("sys/class/power_supply/BAT0/type", "Battery\n");
    put("sys/class/power_supply/BAT0/capacity", "57\n");
    // The mouse also reports the type Battery, so its scope is what tells it apart. Picking it by
    // mistake would give 0.10 instead of 0.57.
    put("sys/class/power_supply/000-hid-mouse/type", "Battery\n");
    put("sys/class/power_supply/000-hid-mouse/scope", "Device\n");
    put("sys/class/power_supply/000-hid-mouse/capacity", "10\n");
    put("sys/class/dmi/id/product_name", "ThinkPad X1 Carbon Gen 9\n");
    put("sys/class/dmi/id/sys_vendor", "LENOVO\n");
    // NAME and PRETTY_NAME differ, so the check on os shows that the pretty name is taken, without
    // its quotes.
    put("etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
    put("etc/machine-id", "5f1c0e2a9b8d4c3e8f7a6b5c4d3e2f1a\n");

    DeviceProfile p = probe();
    EXPECT_EQ(p.memory_mb, 16314516 / 1024);
    EXPECT_FLOAT_EQ(p.battery, 0.57f);
    EXPECT_EQ(p.model, "ThinkPad X1 Carbon Gen 9");
    EXPECT_EQ(p.os, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(p.unique_id, "5f1c0e2a9b8d4c3e8f7a6b5c4d3e2f1a");
    // What Linux cannot tell stays the desktop default.
    EXPECT_EQ(p.screen, DeviceProfile::defaults().screen);
    EXPECT_EQ(p.sdk_int, 0);
}

TEST_F(FakeSystem, NothingReadableGivesDefaultsWithoutBattery) {
    DeviceProfile expected = DeviceProfile::defaults();
    expected.battery = -1.0f;
    EXPECT_EQ(probe(), expected);
}

TEST_F(FakeSystem, OddFilesKeepTheDefaults) {
    put("proc/meminfo", "MemTotal: lots\n");
    put("sys/class/power_supply/BAT0/type", "Battery\n");
    // 142 is above 100 percent and the second battery's text is no number, so neither counts and
    // the result is -1.
    put("sys/class/power_supply/BAT0/capacity", "142\n");
    put("sys/class/power_supply/BAT1/type", "Battery\n");
    put("sys/class/power_supply/BAT1/capacity", "ten\n");
    put("sys/class/dmi/id/product_name", "To Be Filled By O.E.M.\n");
    put("sys/class/dmi/id/sys_vendor", "ACME Computers\n");  // the placeholder falls through to the vendor
    put("etc/os-release", "NAME=Something\n");
    put("etc/machine-id", "\n");

    DeviceProfile p = probe();
    const DeviceProfile d = DeviceProfile::defaults();
    EXPECT_EQ(p.memory_mb, d.memory_mb);
    EXPECT_EQ(p.battery, -1.0f);
    EXPECT_EQ(p.model, "ACME Computers");
    EXPECT_EQ(p.os, d.os);
    EXPECT_EQ(p.unique_id, d.unique_id);
}

TEST(RealMachine, GivesAPlausibleProfile) {
    DeviceProfile p = DeviceProfile::fromMachine();
    EXPECT_GT(p.memory_mb, 0);
    EXPECT_TRUE(p.battery == -1.0f || (p.battery >= 0.0f && p.battery <= 1.0f)) << p.battery;
    EXPECT_FALSE(p.model.empty());
    EXPECT_FALSE(p.os.empty());
    EXPECT_FALSE(p.unique_id.empty());
}

}  // namespace
