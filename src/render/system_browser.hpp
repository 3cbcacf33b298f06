#pragma once
// The desktop's browser for the game's web pages (the privacy policy): runs
// `xdg-open URL` with the address as its one argument, through posix_spawnp,
// never a shell, so no character of it is read as a command. The program
// installs it while the game plays in a window; headless, pages are only
// journaled. Finished openers are reaped at the next open and on request.

#include <string>
#include <vector>

#include <sys/types.h>

#include "engine/android/open_url.hpp"

namespace render {

class SystemBrowser final : public engine::android::Browser {
public:
    explicit SystemBrowser(std::string program = "xdg-open") : program_(std::move(program)) {}
    ~SystemBrowser() override;
    engine::Status open(const std::string& url) override;
    // Waits for every opener started so far (tests).
    void waitAll();

private:
    void reap(bool block);
    std::string program_;
    std::vector<pid_t> running_;
};

}  // namespace render
