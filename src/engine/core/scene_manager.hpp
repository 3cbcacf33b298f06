#pragma once
// The build list (index <-> name <-> file) and scene loading. A single-mode
// load requested in frame N replaces every object not kept across loads at the
// end of frame N; an asynchronous load reads its file at once and completes at
// the end of a later frame while the old scene keeps running.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/result.hpp"

namespace engine {

class Runtime;
struct SceneDocument;  // a checked scene file; defined by the scene loader

struct SceneInfo {
    int index = 0;
    std::string name;
    std::string file;  // relative to the data root
};

struct Scene {
    SceneId id = 0;
    int buildIndex = -1;
    std::string name;
    bool valid() const { return id > 0; }
};

// Reads scene files and builds their objects. The JSON implementation lives in
// engine/scene; tests may plug in their own.
class SceneLoader {
public:
    virtual ~SceneLoader() = default;
    // Reads and checks a scene file; nothing in the world changes.
    virtual Result<std::shared_ptr<const SceneDocument>> read(const SceneInfo& info) = 0;
    // Builds a checked scene's objects into `scene`, inert (no callbacks yet);
    // the world activates them afterwards. Returns the root objects in order.
    virtual Result<std::vector<GameObject*>> build(Runtime& runtime, const SceneDocument& doc, SceneId scene) = 0;
};

struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
    std::function<void()> completed;
};

class SceneManager {
public:
    explicit SceneManager(Runtime& runtime) : runtime_(runtime) {}

    void setLoader(std::unique_ptr<SceneLoader> loader) { loader_ = std::move(loader); }
    SceneLoader* loader() const { return loader_.get(); }
    void setBuildList(std::vector<SceneInfo> list) { build_ = std::move(list); }
    const std::vector<SceneInfo>& buildList() const { return build_; }
    const SceneInfo* info(std::string_view name) const;
    const SceneInfo* info(int index) const;

    Status loadScene(std::string_view name);
    Status loadScene(int index);
    Result<std::shared_ptr<AsyncOperation>> loadSceneAsync(std::string_view name);
    Result<std::shared_ptr<AsyncOperation>> loadSceneAsync(int index);
    // Builds a scene right now, replacing the current ones (start-up, tests).
    Status loadNow(int index);

    Scene activeScene() const { return active_; }
    const std::vector<Scene>& loadedScenes() const { return loaded_; }
    bool loadPending() const { return pending_.has_value() || !async_.empty(); }

    // The last load that failed (missing file, malformed scene); the QA runner
    // stops with exit code 4 on it.
    const std::optional<Error>& lastError() const { return lastError_; }
    std::function<void(const Error&)> onLoadError;

    // Called by the world at the end of every frame.
    void endOfFrame();

private:
    struct Request {
        SceneInfo info;
        std::shared_ptr<const SceneDocument> doc;
        std::shared_ptr<AsyncOperation> op;  // null for single mode
        long long frame = 0;
    };
    Status request(const SceneInfo* info, std::string_view what, bool async,
                   std::shared_ptr<AsyncOperation>* opOut);
    Status replaceWith(const Request& r);
    void fail(Error e);

    Runtime& runtime_;
    std::unique_ptr<SceneLoader> loader_;
    std::vector<SceneInfo> build_;
    std::optional<Request> pending_;
    std::vector<Request> async_;
    std::vector<Scene> loaded_;
    Scene active_;
    SceneId nextId_ = 1;
    std::optional<Error> lastError_;
};

}  // namespace engine
