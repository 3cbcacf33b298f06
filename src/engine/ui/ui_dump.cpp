/*
 * Walks the object tree depth first and turns each active object that carries a UI component into
 * a JSON entry. dumpUi starts collect at every root, and collect asks dumpUiObject for an entry
 * and leaves out the null ones. The activity check sits in collect, so a direct call to
 * dumpUiObject also describes an inactive object.
 */
#include "engine/ui/ui_dump.hpp"

#include <nlohmann/json.hpp>

#include <cmath>

#include "engine/world/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {

namespace {

double rounded(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }

template <class T>
T* enabledComponent(const GameObject& o) {
    for (T* c : o.getComponents<T>())
        if (c->enabled()) return c;
    return nullptr;
}

bool hasUiComponent(const GameObject& o) {
    for (const auto& c : o.components()) {
        const Component* p = c.get();
        // A disabled component still counts here, so an object whose only Image is disabled gets
        // an entry without "sprite".
        if (p->destroyed()) continue;
        if (dynamic_cast<const RectTransform*>(p) || dynamic_cast<const Canvas*>(p) ||
            dynamic_cast<const CanvasGroup*>(p) || dynamic_cast<const Image*>(p) || dynamic_cast<const Text*>(p) ||
            dynamic_cast<const Button*>(p) || dynamic_cast<const InputField*>(p) || dynamic_cast<const Toggle*>(p) ||
            dynamic_cast<const Slider*>(p))
            return true;
    }
    return false;
}

void collect(const GameObject& o, ojson& out) {
    // Returning here drops the whole subtree, children included.
    if (!o.activeInHierarchy() || o.destroyed()) return;
    // An object without UI gives no entry, but its children are still visited.
    if (ojson entry = dumpUiObject(o); !entry.is_null()) out.push_back(std::move(entry));
    for (const GameObject* child : o.children()) collect(*child, out);
}

}  // namespace

ojson dumpUiObject(const GameObject& o) {
    if (!hasUiComponent(o)) return nullptr;
    ojson entry = ojson::object();
    entry["path"] = o.path();
    const Text* text = enabledComponent<Text>(o);
    const Image* image = enabledComponent<Image>(o);
    if (text) entry["text"] = text->plainText();
    if (image) {
        entry["sprite"] = image->sprite ? ojson(image->sprite->name) : ojson(nullptr);
        if (image->type == Image::Type::Filled) entry["fill"] = rounded(image->fillAmount());
    }
    if (image || text) {
        // The image's alpha wins when both exist: 0.8 under a group alpha of 0.5 gives 0.4.
        float a = image ? image->color.a : text->color.a;
        entry["alpha"] = rounded(a * groupAlpha(o));
    }
    // An object with several of these reports only the first found, in the order Button, Toggle,
    // InputField, Slider.
    if (auto* b = o.getComponent<Button>())
        entry["interactable"] = b->canPress();
    else if (auto* t = o.getComponent<Toggle>())
        entry["interactable"] = t->canPress();
    else if (auto* f = o.getComponent<InputField>())
        entry["interactable"] = f->canType();
    else if (auto* s = o.getComponent<Slider>())
        entry["interactable"] = s->canSlide();
    if (auto* t = enabledComponent<Toggle>(o)) entry["isOn"] = t->isOn;
    if (auto* s = enabledComponent<Slider>(o)) entry["value"] = rounded(s->value());
    return entry;
}

ojson dumpUi(World& world) {
    ojson out = ojson::array();
    for (const GameObject* root : world.rootObjects()) collect(*root, out);
    return out;
}

}  // namespace engine
