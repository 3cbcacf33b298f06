/*
 * Starts the opener program without waiting for it and remembers its process id. Each open() first
 * collects the openers that have ended, and so does the destructor; only waitAll() blocks until
 * they end.
 */
#include "render/system_browser.hpp"

#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace render {

SystemBrowser::~SystemBrowser() { reap(false); }

engine::Status SystemBrowser::open(const std::string& url) {
    reap(false);
    std::string program = program_, argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (int err = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv, environ); err != 0)
        return engine::Error{"cannot run " + program_ + " to open the page: " + std::strerror(err)};
    running_.push_back(pid);
    return {};
}

void SystemBrowser::waitAll() { reap(true); }

void SystemBrowser::reap(bool block) {
    std::erase_if(running_, [block](pid_t pid) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, block ? 0 : WNOHANG);
        // Zero means still running and keeps the pid listed, as does an interrupted wait; another
        // error, such as no such child, drops it.
        return r == pid || (r < 0 && errno != EINTR);
    });
}

}  // namespace render
