/*
 * Creates tweens by wrapping getters, setters and end values in a tweener core, handing that to
 * the store and returning a handle to the new slot. The store does the stepping, killing and
 * counting, so most methods here just forward. Transform tweens also get a target, which ties them
 * to their game object. The manager holds the shared pointer to the store while handles hold weak
 * ones.
 */
#include "engine/tween/tween_manager.hpp"

#include <utility>

#include "engine/core/game_object.hpp"
#include "engine/tween/tween_store.hpp"
#include "engine/tween/value_tweener.hpp"

namespace engine {

TweenManager::TweenManager() : store_(std::make_shared<detail::TweenStore>()) {}
TweenManager::~TweenManager() = default;

void TweenManager::update(double unscaledDelta, double scaledDelta) { store_->update(unscaledDelta, scaledDelta); }

void TweenManager::killAll() { store_->killAll(); }

// Reads the slot's current generation, so call it right after create(), while the slot still
// belongs to the new tween.
TweenHandle TweenManager::handleFor(std::uint32_t slot) const {
    return TweenHandle(store_, slot, store_->generation(slot));
}

// A tween without a core: it has nothing to animate, its duration is the wait, and its completion
// callback is fn. With 0.5 s and frames of 0.1 s, fn runs on the fifth pass. A negative wait
// counts as 0.
TweenHandle TweenManager::delayedCall(double seconds, std::function<void()> fn) {
    TweenHandle h = handleFor(store_->create(false, nullptr, seconds));
    h.setUpdate(true).setEase(Ease::Linear).onComplete(std::move(fn));
    return h;
}

TweenHandle TweenManager::to(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                             double duration) {
    auto core = std::make_unique<detail::ValueTweener<float>>(std::move(getter), std::move(setter), endValue);
    return handleFor(store_->create(false, std::move(core), duration));
}

TweenHandle TweenManager::to(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                             glm::vec2 endValue, double duration) {
    auto core = std::make_unique<detail::ValueTweener<glm::vec2>>(std::move(getter), std::move(setter), endValue);
    return handleFor(store_->create(false, std::move(core), duration));
}

// Both ends are given up front, so no getter is needed.
TweenHandle TweenManager::fromTo(float from, float to, std::function<void(float)> setter, double duration) {
    auto core = std::make_unique<detail::ValueTweener<float>>(from, to, std::move(setter));
    return handleFor(store_->create(false, std::move(core), duration));
}

namespace {

// Get/set a transform property through its object's handle, so a setter that
// somehow runs after the object died writes nothing.
template <class Get, class Set>
std::unique_ptr<detail::TweenerCore> transformTweener(Transform& t, glm::vec3 to, Get get, Set set) {
    // Both lambdas copy this handle instead of keeping a reference to the transform, which may be
    // destroyed before the tween ends. With the object gone, the getter yields zero and the setter
    // does nothing.
    Handle<GameObject> obj(&t.gameObject());
    return std::make_unique<detail::ValueTweener<glm::vec3>>(
        [obj, get]() { return obj ? get(obj->transform()) : glm::vec3(0.0f); },
        [obj, set](glm::vec3 v) {
            if (obj) set(obj->transform(), v);
        },
        to);
}

}  // namespace

TweenHandle TweenManager::moveTo(Transform& transform, glm::vec3 worldPosition, double duration) {
    auto core = transformTweener(
        transform, worldPosition, [](Transform& t) { return t.position(); },
        [](Transform& t, glm::vec3 v) { t.setPosition(v); });
    // setTarget lets the store stop this tween when the object goes away, and lets killTweensOf
    // find it. It returns a reference to the temporary handle, which is copied into the result
    // before the temporary dies.
    return handleFor(store_->create(false, std::move(core), duration)).setTarget(transform);
}

TweenHandle TweenManager::localMoveTo(Transform& transform, glm::vec3 localPosition, double duration) {
    auto core = transformTweener(
        transform, localPosition, [](Transform& t) { return t.localPosition(); },
        [](Transform& t, glm::vec3 v) { t.setLocalPosition(v); });
    return handleFor(store_->create(false, std::move(core), duration)).setTarget(transform);
}

TweenHandle TweenManager::scaleTo(Transform& transform, glm::vec3 localScale, double duration) {
    auto core = transformTweener(
        transform, localScale, [](Transform& t) { return t.localScale(); },
        [](Transform& t, glm::vec3 v) { t.setLocalScale(v); });
    return handleFor(store_->create(false, std::move(core), duration)).setTarget(transform);
}

TweenHandle TweenManager::scaleTo(Transform& transform, float uniformScale, double duration) {
    return scaleTo(transform, glm::vec3(uniformScale), duration);
}

SequenceHandle TweenManager::sequence() {
    // Starts with a duration of 0 that grows as pieces are added. Left empty, it completes on its
    // first unpaused pass.
    const std::uint32_t slot = store_->create(true, nullptr, 0);
    return SequenceHandle(store_, slot, store_->generation(slot));
}

int TweenManager::killTweensOf(const Object* target, bool complete) { return store_->killTweensOf(target, complete); }

int TweenManager::killTweensOf(const Transform& transform, bool complete) {
    // The cast matters: the store compares plain addresses, and setTarget recorded the address of
    // the Object part. A GameObject pointer turned straight into void* need not be the same
    // address.
    return store_->killTweensOf(static_cast<const Object*>(&transform.gameObject()), complete);
}

bool TweenManager::isTweening(const Object* target) const { return store_->isTweening(target); }

std::size_t TweenManager::activeCount() const { return store_->activeCount(); }

}  // namespace engine
