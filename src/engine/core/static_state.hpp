#pragma once
// The game's static state, in one list. A static class names its static data
// members on one line where it is declared, as the class's last line (so it
// may name private members too):
//
//     PARKOUR_STATICS(AdConstants, isLowEndDevice, limitAds, adDelay);
//
// Each member's value at start-up is kept, and engine::resetStatics() puts
// every one back, as a new launch on the phone starts with them. The runner
// calls it as a run starts, and every test fixture of the game as it sets
// up. Not when a World is torn down: what a run left in them (the country
// flag, the resume flag) is what tests and tools look at after it, and a
// test may set a hook for several worlds in a row. Weak handles read empty
// once their object is gone, but are put back too, so a world still alive
// does not keep the last run's singletons. Not for class templates: their
// members exist once per use.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class Handle;

// One static data member: how to put it back, and for the test that every
// one comes back, whether it is back and how to change it.
struct StaticMember {
    std::string name;               // "AdConstants::limitAds"
    std::function<void()> reset;    // back to its start-up value
    std::function<bool()> atStart;  // holds its start-up value
    std::function<void()> change;   // away from it; empty when its type has no generic change
};

class StaticState {
public:
    // Adds the members; returns true, so it can initialise a static member.
    static bool join(std::vector<StaticMember> members);
    // Every joined member back at its start-up value.
    static void resetAll();
    static const std::vector<StaticMember>& members();
};

// Puts every static of the game's static classes back to its start-up value.
inline void resetStatics() { StaticState::resetAll(); }

namespace detail {

// An event list of listeners: Subscribe, HasSubscribers, Clear.
template <class T>
concept ListenerList = requires(T& t) {
    typename T::Listener;
    t.Clear();
    { t.HasSubscribers() } -> std::convertible_to<bool>;
};

template <class T>
struct IsHandle : std::false_type {};
template <class U>
struct IsHandle<Handle<U>> : std::true_type {};
template <class T>
struct IsFunction : std::false_type {};
template <class R, class... A>
struct IsFunction<std::function<R(A...)>> : std::true_type {
    static constexpr bool returnsVoid = std::is_void_v<R>;
};
template <class T>
struct IsVector : std::false_type {};
template <class U, class A>
struct IsVector<std::vector<U, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};

template <class T>
bool same(const T& a, const T& b) {
    if constexpr (IsFunction<T>::value)
        return static_cast<bool>(a) == static_cast<bool>(b);
    else
        return a == b;
}

template <class T>
std::function<void()> changer(T* p) {
    if constexpr (std::is_same_v<T, bool>)
        return [p] { *p = !*p; };
    else if constexpr (std::is_enum_v<T>)
        return [p] { *p = static_cast<T>(static_cast<std::underlying_type_t<T>>(*p) + 1); };
    else if constexpr (std::is_arithmetic_v<T>)
        return [p] { *p = static_cast<T>(*p + 1); };
    else if constexpr (std::is_same_v<T, std::string>)
        return [p] { *p += "*"; };
    else if constexpr (IsVector<T>::value)
        return [p] { p->emplace_back(); };
    else if constexpr (IsOptional<T>::value)
        return [p] {
            if (p->has_value())
                p->reset();
            else
                p->emplace();
        };
    else if constexpr (IsFunction<T>::value) {
        if constexpr (IsFunction<T>::returnsVoid) return [p] { *p = [](auto&&...) {}; };
        return {};
    } else if constexpr (std::is_pointer_v<T>)
        return [p] { *p = *p ? nullptr : reinterpret_cast<T>(std::uintptr_t{alignof(std::max_align_t)}); };
    else
        return {};  // a handle needs a live object: set by running the game
}

template <class T>
StaticMember staticMember(std::string name, T* p) {
    if constexpr (ListenerList<T>) {
        return {std::move(name), [p] { p->Clear(); }, [p] { return !p->HasSubscribers(); },
                [p] { p->Subscribe(typename T::Listener([](auto&&...) {})); }};
    } else {
        auto start = std::make_shared<const T>(*p);
        return {std::move(name), [p, start] { *p = *start; }, [p, start] { return same(*p, *start); }, changer(p)};
    }
}

}  // namespace detail
}  // namespace engine

#define PARKOUR_STATICS_PARENS ()
// Rescans enough for 64 members (4 x 4 x 4).
#define PARKOUR_STATICS_EXPAND(...) PARKOUR_STATICS_EXPAND3(PARKOUR_STATICS_EXPAND3(PARKOUR_STATICS_EXPAND3(PARKOUR_STATICS_EXPAND3(__VA_ARGS__))))
#define PARKOUR_STATICS_EXPAND3(...) PARKOUR_STATICS_EXPAND2(PARKOUR_STATICS_EXPAND2(PARKOUR_STATICS_EXPAND2(PARKOUR_STATICS_EXPAND2(__VA_ARGS__))))
#define PARKOUR_STATICS_EXPAND2(...) PARKOUR_STATICS_EXPAND1(PARKOUR_STATICS_EXPAND1(PARKOUR_STATICS_EXPAND1(PARKOUR_STATICS_EXPAND1(__VA_ARGS__))))
#define PARKOUR_STATICS_EXPAND1(...) __VA_ARGS__
#define PARKOUR_STATICS_EACH(C, m, ...)                       \
    ::engine::detail::staticMember(#C "::" #m, &C::m)         \
        __VA_OPT__(, PARKOUR_STATICS_AGAIN PARKOUR_STATICS_PARENS(C, __VA_ARGS__))
#define PARKOUR_STATICS_AGAIN() PARKOUR_STATICS_EACH

// The class's static data members, joined to the reset list (see above).
#define PARKOUR_STATICS(C, ...)                                   \
    static inline const bool parkourStaticsJoined_ = ::engine::StaticState::join( \
        {PARKOUR_STATICS_EXPAND(PARKOUR_STATICS_EACH(C, __VA_ARGS__))})
