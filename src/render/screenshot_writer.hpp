#pragma once
// Encodes screenshots to PNG on a worker thread: encoding a full-HD frame
// takes about a tenth of a second, which must not stall the frame that took it.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/result.hpp"
#include "render/pixel_image.hpp"

namespace render {

class ScreenshotWriter {
public:
    ScreenshotWriter();
    ~ScreenshotWriter();  // waits for the queue
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    void save(PixelImage image, std::filesystem::path file);
    // Waits until every queued file is written; an Error lists those that were not.
    engine::Status finish();

private:
    struct Job {
        PixelImage image;
        std::filesystem::path file;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::vector<std::string> failures_;
    bool busy_ = false, stop_ = false;
    std::thread worker_;
};

}  // namespace render
