/*
 * Binds names to members of the UI components in a TypeRegistry: fields for stored data,
 * properties for values with a getter and a setter, methods for calls that take JSON arguments.
 * registerUiTypes is the entry point; it registers the enum names first, then each component
 * through a chained builder in which range() qualifies the field just before it. Plain public
 * fields that need a callable setter get one from fieldSetter, which checks and decodes the
 * arguments before it writes. The quoted names are what outside data refers to, so renaming one
 * breaks the data that uses it.
 */
#include "engine/ui/register_ui.hpp"

#include <string>

#include "engine/scene/type_registry.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/fit_in_parent.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {

namespace {

// "SetInteractable"-style methods for plain public fields, so an event list
// can lock a control or fade a group without a setter in C++.
template <class T, class V>
auto fieldSetter(V T::*member, const char* method) {
    // The lambda holds a member pointer and the name's pointer, but no component, so one setter
    // serves every object of type T. The name is not copied here: pass a literal, as the calls
    // below do, or text that outlives the setter.
    return [member, method](T& self, const nlohmann::json& args) -> Status {
        // Arguments come as a JSON array, even a single one: [0.5] passes, while 0.5, [] and [0.5,
        // 1] give an error such as "SetAlpha takes one argument". This has to come before args[0]
        // is read.
        if (!args.is_array() || args.size() != 1)
            return Error{std::string(method) + " takes one argument"};
        // Decided at compile time from the field's type: interactable decodes a bool, alpha a
        // number. A field that a number cannot be cast to, such as a string, does not compile with
        // this helper.
        if constexpr (std::is_same_v<V, bool>) {
            auto v = detail::decodeBool(args[0]);
            // Returning before the write leaves the field as it was when the argument is of the
            // wrong kind, and the caller gets the decoder's own error.
            if (!v) return v.error();
            self.*member = v.value();
        } else {
            auto v = detail::decodeNumber(args[0]);
            if (!v) return v.error();
            // The cast brings the decoded number to the field's own type; an integer field would
            // lose a fraction here, 2.9 becoming 2.
            self.*member = static_cast<V>(v.value());
        }
        return Status::success();
    };
}

// Each row pairs a name with its enumerator explicitly, so enumerators can be reordered in their
// headers without changing what a name means. A newly added enumerator has no name until it gets a
// row here.
void registerEnums(TypeRegistry& types) {
    // Registered names do not follow the C++ scope: Image::Type goes in as ImageType and
    // Text::OverflowMode as TextOverflowMode.
    types.enumeration<Image::Type>("ImageType", {{"Simple", Image::Type::Simple},
                                                 {"Sliced", Image::Type::Sliced},
                                                 {"Filled", Image::Type::Filled}});
    types.enumeration<Image::FillMethod>("FillMethod", {{"Horizontal", Image::FillMethod::Horizontal},
                                                        {"Vertical", Image::FillMethod::Vertical},
                                                        {"Radial360", Image::FillMethod::Radial360}});
    using A = Text::Alignment;
    types.enumeration<A>("TextAlignment", {{"UpperLeft", A::UpperLeft},
                                           {"UpperCenter", A::UpperCenter},
                                           {"UpperRight", A::UpperRight},
                                           {"MiddleLeft", A::MiddleLeft},
                                           {"MiddleCenter", A::MiddleCenter},
                                           {"MiddleRight", A::MiddleRight},
                                           {"LowerLeft", A::LowerLeft},
                                           {"LowerCenter", A::LowerCenter},
                                           {"LowerRight", A::LowerRight}});
    types.enumeration<Text::FontStyle>("FontStyle",
                                       {{"Normal", Text::FontStyle::Normal}, {"Bold", Text::FontStyle::Bold}});
    using O = Text::OverflowMode;
    types.enumeration<O>("TextOverflowMode",
                         {{"Overflow", O::Overflow}, {"Ellipsis", O::Ellipsis}, {"Truncate", O::Truncate}});
    using C = InputContentType;
    types.enumeration<C>("InputContentType", {{"Standard", C::Standard},
                                              {"Autocorrected", C::Autocorrected},
                                              {"IntegerNumber", C::IntegerNumber},
                                              {"DecimalNumber", C::DecimalNumber},
                                              {"Alphanumeric", C::Alphanumeric},
                                              {"Name", C::Name},
                                              {"EmailAddress", C::EmailAddress},
                                              {"Password", C::Password},
                                              {"Pin", C::Pin}});
}

}  // namespace

// Slider declares this function a friend, which is what lets the private value_ be bound below. A
// changed signature or namespace would lose that access.
void registerUiTypes(TypeRegistry& types) {
    // The enums go in ahead of the components whose fields use them, such as alignment and
    // overflowMode; adding new ones in registerEnums keeps that order.
    registerEnums(types);

    types.component<Canvas>("Canvas")
        .field("sortingOrder", &Canvas::sortingOrder)
        .range(-32768, 32767)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .range(0, 1);

    // These are properties, not fields: a write through the registry runs the setter instead of
    // storing straight into a member, so whatever the setter does also happens for registry
    // writes.
    types.component<RectTransform>("RectTransform")
        .property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition)
        .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
        .property("pivot", &RectTransform::pivot, &RectTransform::setPivot);

    // "type" is a key of every component entry in a file, so the image's
    // kind is written "imageType" there.
    types.component<Image>("Image")
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .range(0, 1)
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount_)  // clamped to 0..1 when set
        .field("raycastTarget", &Image::raycastTarget)
        .field("preserveAspect", &Image::preserveAspect)
        .field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier)
        .range(0.01, 100)
        .method("SetFillAmount", &Image::setFillAmount);

    // The text field holds the string with its tags as written; plainText() strips them on
    // reading, so nothing is lost by loading or by SetText.
    types.component<Text>("Text")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .range(0, 1000)
        .field("color", &Text::color)
        .range(0, 1)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText)
        .field("fontStyle", &Text::fontStyle)
        .field("enableAutoSizing", &Text::enableAutoSizing)
        .field("fontSizeMin", &Text::fontSizeMin)
        .range(1, 1000)
        .field("fontSizeMax", &Text::fontSizeMax)
        .range(1, 1000)
        .field("overflowMode", &Text::overflowMode)
        .field("outlineWidth", &Text::outlineWidth)
        .range(0, 100)
        .field("outlineColor", &Text::outlineColor)
        .range(0, 1)
        .field("shadowOffset", &Text::shadowOffset)
        .field("shadowColor", &Text::shadowColor)
        .range(0, 1)
        .method("SetText", &Text::setText);

    // interactable is a plain member with no setter to bind, so its method comes from fieldSetter,
    // while Press binds a member function directly.
    types.component<Button>("Button")
        .field("onClick", &Button::onClick)
        .field("interactable", &Button::interactable)
        .field("targetGraphic", &Button::targetGraphic)
        .method("Press", &Button::press)
        .method("SetInteractable", fieldSetter(&Button::interactable, "SetInteractable"));

    // The highest characterLimit in the range, 1 << 20, is 1048576.
    types.component<InputField>("InputField")
        .field("text", &InputField::text)
        .field("characterLimit", &InputField::characterLimit)
        .range(0, 1 << 20)  // 0: no limit
        .field("contentType", &InputField::contentType)
        .field("placeholder", &InputField::placeholder)
        .field("textComponent", &InputField::textComponent)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .field("interactable", &InputField::interactable)
        .method("TypeText", &InputField::typeText)
        .method("SetText", &InputField::setText)
        .method("SetInteractable", fieldSetter(&InputField::interactable, "SetInteractable"));

    // Setting the isOn field writes the member alone: no notification is sent, and awake() then
    // brings the graphic in line. SetIsOn is the route that reports a change, and Press the one
    // that can be refused.
    types.component<Toggle>("Toggle")
        .field("isOn", &Toggle::isOn)
        .field("onValueChanged", &Toggle::onValueChanged)
        .field("interactable", &Toggle::interactable)
        .field("graphic", &Toggle::graphic)
        .method("Press", &Toggle::press)
        .method("SetIsOn", &Toggle::setIsOn)
        .method("SetInteractable", fieldSetter(&Toggle::interactable, "SetInteractable"));

    // The value field is bound to the raw value_, so the order of keys does not matter: with value
    // 50 read before maxValue 100, 50 is stored as it is and not cut to the default maximum of 1.
    // SetValue clamps against the range in force at the call.
    types.component<Slider>("Slider")
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value_)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .method("SetValue", &Slider::setValue)
        .method("SlideTo", &Slider::slideTo)
        .method("SetInteractable", fieldSetter(&Slider::interactable, "SetInteractable"));

    types.component<FitInParent>("FitInParent").field("margin", &FitInParent::margin).range(0, 100000);
    // The three setters use both branches of fieldSetter: SetAlpha takes a number, as in [0.5],
    // and the other two take a bool, as in [false]. ignoreParentGroups has no method, so it is
    // reachable here only as a field.
    types.component<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .range(0, 1)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
        .method("SetAlpha", fieldSetter(&CanvasGroup::alpha, "SetAlpha"))
        .method("SetInteractable", fieldSetter(&CanvasGroup::interactable, "SetInteractable"))
        .method("SetBlocksRaycasts", fieldSetter(&CanvasGroup::blocksRaycasts, "SetBlocksRaycasts"));
}

}  // namespace engine
