/*
 * Shows Android toasts and dialogs and brings the answers back to the main thread. A dialog's
 * callback is stored in a table under a fresh id, and the closure given to the platform carries
 * only that id. An answer queues a small job, which the bridge object runs in its update; the job
 * takes the entry out of the table and calls the callback, so a request is answered at most once.
 * The text-payload entry points do that last step directly. The table and the queue are both
 * emptied when a bridge takes over and when it goes.
 */
#include "platform/dialogs/native_popups.hpp"

#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/core/logger.hpp"
#include "engine/world/world.hpp"
#include "engine/platform/random.hpp"
#include "platform/dialogs/native_popups_android.hpp"

namespace parkour {

engine::Handle<NativePopups> NativePopups::_instance;

namespace {

// The pending requests and the hand-off queue are reached from both threads
// (the UI thread only ever queues), so each has its own lock.
struct Table {
    std::mutex mutex;
    std::unordered_map<std::string, NativePopups::Req> reqs;
};
Table& table() {
    // Built on first use, so it is ready whatever order the program's other statics are
    // initialised in.
    static Table t;
    return t;
}

struct HandOff {
    std::mutex mutex;
    std::vector<std::function<void()>> queue;
};
HandOff& handOff() {
    static HandOff h;
    return h;
}

// 32 lowercase hex digits, like a GUID written without hyphens, from the
// world's seeded generator so a headless run repeats itself.
std::string newId() {
    std::uint64_t hi = 0, lo = 0;
    if (engine::World* w = engine::World::current()) {
        hi = w->random().nextU64();
        lo = w->random().nextU64();
    } else {
        static std::uint64_t counter = 0;
        hi = 0x6e6f776f726c6400ULL;
        lo = ++counter;
    }
    // Two halves of 16 digits and the closing zero make 33.
    char buf[33];
    std::snprintf(buf, sizeof buf, "%016llx%016llx", static_cast<unsigned long long>(hi),
                  static_cast<unsigned long long>(lo));
    return buf;
}

void clearRun() {
    // Declared before the locks so that they are destroyed after them. A captured object whose
    // destructor called PendingCount, say, would otherwise wait for a mutex its own thread holds.
    std::unordered_map<std::string, NativePopups::Req> reqs;
    std::vector<std::function<void()>> queue;
    {
        std::lock_guard lock(table().mutex);
        reqs.swap(table().reqs);
    }
    std::lock_guard lock(handOff().mutex);
    queue.swap(handOff().queue);
}  // the callbacks go here, outside the locks

template <class Fn>
void runCallback(Fn&& fn) {
    // An exception ends here, so one failing callback does not keep the rest of the drained queue
    // from running.
    try {
        fn();
    } catch (const std::exception& e) {
        engine::logger().error(std::string("NativePopups: callback threw: ") + e.what());
    } catch (...) {
        engine::logger().error("NativePopups: callback threw an unknown exception");
    }
}

}  // namespace

// ---- showing

void NativePopups::ShowToast(const std::string& message, bool longDuration) {
    // A toast has no answer, so it gets no entry in the table.
    native_popups_android::ShowToast(message, longDuration);
}

void NativePopups::ShowAlert(const std::string& title, const std::string& message, const std::string& okText,
                             std::function<void()> onOk) {
    // The request is stored before the dialog is shown, so even an immediate answer finds its
    // entry.
    const std::string id = NewRequest(std::move(onOk), nullptr, nullptr);
    native_popups_android::ShowAlert(title, message, okText, [id] { HandToMainThread([id] { InvokeOk(id); }); });
}

void NativePopups::ShowConfirm(const std::string& title, const std::string& message, const std::string& okText,
                               const std::string& cancelText, std::function<void(bool)> onResult) {
    const std::string id = NewRequest(nullptr, std::move(onResult), nullptr);
    native_popups_android::ShowConfirm(title, message, okText, cancelText, [id](bool v) {
        HandToMainThread([id, v] { InvokeBool(id, v); });
    });
}

void NativePopups::ShowPrompt(const std::string& title, const std::string& hint, const std::string& okText,
                              const std::string& cancelText,
                              std::function<void(bool, const std::string&)> onResult) {
    const std::string id = NewRequest(nullptr, nullptr, std::move(onResult));
    native_popups_android::ShowPrompt(title, hint, okText, cancelText, [id](bool ok, std::string text) {
        HandToMainThread([id, ok, text = std::move(text)] { InvokeBoolString(id, ok, text); });
    });
}

// ---- the table

std::string NativePopups::NewRequest(std::function<void()> onOkAction, std::function<void(bool)> onBool,
                                     std::function<void(bool, const std::string&)> onBoolString) {
    std::string id = newId();
    std::lock_guard lock(table().mutex);
    table().reqs[id] = Req{std::move(onOkAction), std::move(onBool), std::move(onBoolString)};
    return id;
}

bool NativePopups::Take(const std::string& id, Req& r) {
    std::lock_guard lock(table().mutex);
    auto it = table().reqs.find(id);
    if (it == table().reqs.end()) return false;
    // Moved out and erased under one lock, so of two answers to the same id only the first gets
    // the request. The callback runs later with the lock free and may open another dialog.
    r = std::move(it->second);
    table().reqs.erase(it);
    return true;
}

std::size_t NativePopups::PendingCount() {
    std::lock_guard lock(table().mutex);
    return table().reqs.size();
}

void NativePopups::InvokeOk(const std::string& id) {
    Req r;
    // Take comes first, so an answer of the wrong kind still uses up the request: an alert answer
    // to a confirm's id finds onOk empty and calls nothing.
    if (Take(id, r) && r.onOk) runCallback(r.onOk);
}

void NativePopups::InvokeBool(const std::string& id, bool val) {
    Req r;
    if (Take(id, r) && r.onBool) runCallback([&] { r.onBool(val); });
}

void NativePopups::InvokeBoolString(const std::string& id, bool ok, const std::string& text) {
    Req r;
    if (Take(id, r) && r.onBoolString) runCallback([&] { r.onBoolString(ok, text); });
}

std::pair<std::string, std::string> NativePopups::SplitPayload(const std::optional<std::string>& payload) {
    if (!payload) return {"", ""};
    const std::size_t bar = payload->find('|');
    // Only the first bar separates: "ab|x|y" gives "ab" and "x|y". With no bar, or with one at the
    // very front, the whole payload becomes the id and the text is empty.
    if (bar == std::string::npos || bar == 0) return {*payload, ""};
    return {payload->substr(0, bar), payload->substr(bar + 1)};
}

// ---- entry points

void NativePopups::OnAlertOk(const std::string& payload) { InvokeOk(SplitPayload(payload).first); }

void NativePopups::OnConfirmResult(const std::string& payload) {
    auto [id, text] = SplitPayload(payload);
    // Only the exact text "OK" confirms; other text, or none, reports false.
    InvokeBool(id, text == "OK");
}

void NativePopups::OnPromptResult(const std::string& payload) {
    auto [id, text] = SplitPayload(payload);
    // The payload has no flag of its own, so the text decides: "ab|hello" reports true with
    // "hello", and "ab|" reports false.
    InvokeBoolString(id, !text.empty(), text);
}

// ---- threads

void NativePopups::HandToMainThread(std::function<void()> fn) {
    std::lock_guard lock(handOff().mutex);
    handOff().queue.push_back(std::move(fn));
}

void NativePopups::DrainHandOff() {
    // The queue is swapped out first, so the jobs run without the lock and may queue more; those
    // wait for the next drain.
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(handOff().mutex);
        due.swap(handOff().queue);
    }
    for (auto& fn : due) runCallback(fn);
}

// ---- the bridge object

void NativePopups::Bootstrap(engine::World& world) {
    // The handle is filled in by awake and empties when the bridge goes, so a repeated call adds
    // nothing while one lives.
    if (_instance) return;
    world.createObject(std::string(BridgeGoName))->addComponent<NativePopups>();
}

void NativePopups::awake() {
    // A second bridge removes itself. Its onDestroy then sees that it is not the instance and
    // leaves the pending requests alone.
    if (_instance && _instance.get() != this) {
        world().destroy(&gameObject());
        return;
    }
    _instance = this;
    clearRun();  // whatever an earlier run (an earlier world) left behind
    gameObject().setName(std::string(BridgeGoName));
    // A dialog can stay open across a scene change, so the object that delivers its answer has to
    // survive one too.
    world().dontDestroyOnLoad(&gameObject());
}

void NativePopups::update() {
    if (_instance.get() == this) DrainHandOff();
}

void NativePopups::onDestroy() {
    if (_instance.get() != this) return;
    _instance.reset();
    // The bridge lives as long as the run: when it goes, so do the run's
    // requests and any answer still on its way.
    clearRun();
}

}  // namespace parkour
