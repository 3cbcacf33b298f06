#pragma once
// The values that cross the Android Java bridge: the handful of Java types the
// game passes and reads (booleans, ints, longs, floats, strings, string
// arrays), references to objects living in the Android runtime, and proxies
// (game-side implementations of Java interfaces such as a click listener).

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/result.hpp"

namespace engine::android {

class JavaInstance;
class JavaProxy;
using JavaRef = std::shared_ptr<JavaInstance>;
using ProxyRef = std::shared_ptr<JavaProxy>;
using StringArray = std::vector<std::string>;

// std::monostate is Java's null (and the result of a void method).
using JavaValue = std::variant<std::monostate, bool, int, long long, float, std::string, StringArray, JavaRef, ProxyRef>;
using JavaArgs = std::vector<JavaValue>;

// "int", "String", "null", ... for messages.
std::string_view javaTypeName(const JavaValue& v);

namespace detail {
template <class T>
constexpr std::string_view wantedName() {
    if constexpr (std::is_same_v<T, bool>) return "boolean";
    else if constexpr (std::is_same_v<T, int>) return "int";
    else if constexpr (std::is_same_v<T, long long>) return "long";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, std::string>) return "String";
    else if constexpr (std::is_same_v<T, StringArray>) return "String[]";
    else if constexpr (std::is_same_v<T, JavaRef>) return "object";
    else return "proxy";
}
}  // namespace detail

// The value as T, or an Error naming `what` ("Build$VERSION.SDK_INT") and
// both types. A Java null reads as an empty JavaRef, not an error.
template <class T>
Result<T> javaAs(const JavaValue& v, std::string_view what) {
    if (const T* t = std::get_if<T>(&v)) return *t;
    if constexpr (std::is_same_v<T, JavaRef>)
        if (std::holds_alternative<std::monostate>(v)) return JavaRef{};
    return Error{std::string(what) + ": expected " + std::string(detail::wantedName<T>()) + ", got " +
                 std::string(javaTypeName(v))};
}

// An argument at `index` as T; errors name the method.
template <class T>
Result<T> javaArg(const JavaArgs& args, std::size_t index, std::string_view method) {
    if (index >= args.size())
        return Error{std::string(method) + ": missing argument " + std::to_string(index + 1)};
    return javaAs<T>(args[index], std::string(method) + " argument " + std::to_string(index + 1));
}

}  // namespace engine::android
