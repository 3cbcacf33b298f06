/*
 * Hands images to one worker thread, which writes them as PNG files in the order they were saved.
 * One mutex guards the queue, the failure list and both flags; `wake_` tells the worker of a job
 * or a stop, `idle_` tells finish() that the queue has run dry. Encoding runs with the mutex
 * released, so save() can queue more meanwhile.
 */
#include "render/screenshot_writer.hpp"

#include <stb_image_write.h>

namespace render {

// The thread starts here, so `worker_` has to stay the last member: work() uses the mutex, queue
// and flags at once.
ScreenshotWriter::ScreenshotWriter() : worker_([this] { work(); }) {}

ScreenshotWriter::~ScreenshotWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void ScreenshotWriter::save(PixelImage image, std::filesystem::path file) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(image), std::move(file)});
    }
    wake_.notify_one();
}

engine::Status ScreenshotWriter::finish() {
    std::unique_lock lock(mutex_);
    // A job leaves the queue before it is encoded, so an empty queue alone could still mean a file
    // in progress.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    if (failures_.empty()) return {};
    std::string msg = "screenshots not written:";
    for (const auto& f : failures_) msg += " " + f;
    failures_.clear();
    return engine::Error{msg};
}

void ScreenshotWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping with nothing left
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        const std::string name = job.file.string();
        const bool ok = stbi_write_png(name.c_str(), job.image.width, job.image.height, 4, job.image.rgba.data(),
                                       job.image.width * 4) != 0;
        lock.lock();
        if (!ok) failures_.push_back(name);
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace render
