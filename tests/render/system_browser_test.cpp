// Web pages open in the desktop's browser with the address as one argument
// of the opener, never read by a shell: a stand-in opener records what it got.

#include "render/system_browser.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace {

TEST(SystemBrowser, PassesTheAddressAsOneArgumentAndSaysWhenNoOpenerRuns) {
    test_support::TempDir tmp;
    const auto opener = tmp / "fake-open";
    const auto record = tmp / "args.txt";
    test_support::writeFile(opener, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + record.string() + "'\n");
    ::chmod(opener.c_str(), 0755);

    render::SystemBrowser browser(opener.string());
    const std::string url = "https://example.com/privacy?a=1&b=$(touch pwned);echo`id`";
    ASSERT_TRUE(browser.open(url));
    browser.waitAll();
    EXPECT_EQ(test_support::readFile(record), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));

    render::SystemBrowser missing((tmp / "no-such-opener").string());
    auto st = missing.open("https://example.com");
    ASSERT_FALSE(st);
    EXPECT_NE(st.error().message.find("cannot run"), std::string::npos) << st.error().message;
}

}  // namespace
