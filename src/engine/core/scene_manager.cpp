/*
 * Turns scene load requests into scene switches. A request looks the scene up in the build list
 * and has the loader read its document at once, so a bad name or file fails at the call with the
 * current scene untouched. The checked document then waits, in a single slot for ordinary loads or
 * in a queue for asynchronous ones, until endOfFrame hands it to replaceWith, which destroys the
 * old objects, builds the new ones and activates them. loadNow takes the same path without
 * waiting.
 */
#include "engine/core/scene_manager.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/file_name.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

const SceneInfo* SceneManager::info(std::string_view name) const {
    for (auto& s : build_)
        if (s.name == name) return &s;
    return nullptr;
}

const SceneInfo* SceneManager::info(int index) const {
    for (auto& s : build_)
        if (s.index == index) return &s;
    return nullptr;
}

// The error is stored before the listener runs, so onLoadError already sees it through
// lastError(). A later successful load does not clear it.
void SceneManager::fail(Error e) {
    lastError_ = e;
    runtime_.logger().error(e.message);
    if (onLoadError) onLoadError(e);
}

Status SceneManager::request(const SceneInfo* si, std::string_view what, bool async,
                             std::shared_ptr<AsyncOperation>* opOut) {
    if (!si) {
        Error e{"Scene " + std::string(what) + " is not in the build list"};
        fail(e);
        return e;
    }
    if (!loader_) {
        Error e{"No scene loader to load scene \"" + si->name + "\""};
        fail(e);
        return e;
    }
    auto doc = loader_->read(*si);
    if (!doc) {
        fail(doc.error());
        return doc.error();
    }
    runtime_.journal().record("scene", {{"event", "load_requested"},
                                      {"name", si->name},
                                      {"index", si->index},
                                      {"mode", async ? "async" : "single"}});
    // A request made between frames (a QA step, start-up) belongs to the next frame.
    long long frame = runtime_.time().frameCount() + (runtime_.inFrame() ? 0 : 1);
    // The SceneInfo is copied, so the request outlives a change of the build list.
    Request r{*si, std::move(doc.value()), nullptr, frame};
    if (async) {
        r.op = std::make_shared<AsyncOperation>();
        if (opOut) *opOut = r.op;
        async_.push_back(std::move(r));
    } else {
        // There is one slot, so a second single load before the switch replaces the first.
        pending_ = std::move(r);
    }
    return {};
}

Status SceneManager::loadScene(std::string_view name) {
    return request(info(name), "\"" + printableFileName(name) + "\"", false, nullptr);
}

Status SceneManager::loadScene(int index) { return request(info(index), std::to_string(index), false, nullptr); }

Result<std::shared_ptr<AsyncOperation>> SceneManager::loadSceneAsync(std::string_view name) {
    std::shared_ptr<AsyncOperation> op;
    Status s = request(info(name), "\"" + printableFileName(name) + "\"", true, &op);
    if (!s) return s.error();
    return op;
}

Result<std::shared_ptr<AsyncOperation>> SceneManager::loadSceneAsync(int index) {
    std::shared_ptr<AsyncOperation> op;
    Status s = request(info(index), std::to_string(index), true, &op);
    if (!s) return s.error();
    return op;
}

Status SceneManager::loadNow(int index) {
    Status s = request(info(index), std::to_string(index), false, nullptr);
    if (!s) return s;
    Request r = std::move(*pending_);
    pending_.reset();
    return replaceWith(r);
}

Status SceneManager::replaceWith(const Request& r) {
    runtime_.destroyScene(kKeptScene);
    loaded_.clear();
    active_ = Scene{};
    SceneId id = nextId_++;
    auto roots = loader_->build(runtime_, *r.doc, id);
    if (!roots) {
        fail(roots.error());
        return roots.error();
    }
    // Set before activateBuilt, so callbacks run by the activation already see the new scene as
    // active.
    active_ = Scene{id, r.info.index, r.info.name};
    loaded_.push_back(active_);
    runtime_.journal().record("scene", {{"event", "loaded"},
                                      {"name", r.info.name},
                                      {"index", r.info.index},
                                      {"mode", r.op ? "async" : "single"}});
    runtime_.activateBuilt(roots.value());
    if (r.op) {
        r.op->progress = 1;
        r.op->isDone = true;
        if (r.op->completed) r.op->completed();
    }
    return {};
}

void SceneManager::endOfFrame() {
    if (pending_) {
        // Moved out and cleared first, because callbacks run during the switch may request another
        // load; that one then waits for the next endOfFrame.
        Request r = std::move(*pending_);
        pending_.reset();
        (void)replaceWith(r);
        return;
    }
    // An asynchronous load completes at the end of a later frame than the one
    // that asked for it; the old scene has run meanwhile.
    for (auto& r : async_) {
        if (r.op && !r.op->isDone && r.op->progress < 0.9f) r.op->progress = 0.9f;
    }
    // At most one queued load completes per frame, oldest first. One requested during frame 5
    // fails 5 < 5 at that frame's end and passes 5 < 6 at the next, unless a single load takes
    // that turn.
    if (!async_.empty() && async_.front().frame < runtime_.time().frameCount()) {
        Request r = std::move(async_.front());
        async_.erase(async_.begin());
        (void)replaceWith(r);
    }
}

}  // namespace engine
