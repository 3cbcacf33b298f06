#pragma once
// A scratch file or folder of one fuzzing process, under the system's temp
// folder and named with the process id, removed when the process exits (a
// crash leaves it behind for a look).

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

struct FuzzScratch {
    std::filesystem::path path;
    FuzzScratch(const std::string& prefix, const std::string& suffix = "")
        : path(std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + suffix)) {}
    ~FuzzScratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    FuzzScratch(const FuzzScratch&) = delete;
    FuzzScratch& operator=(const FuzzScratch&) = delete;
};
