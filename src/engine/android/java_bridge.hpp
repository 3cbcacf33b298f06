#pragma once
// What game code holds to reach Java: a class by name and the objects it
// makes, in the manner of JNI helper classes. Every call gives a Result; a
// missing runtime, class, method or field is an Error with a message that
// names it, never a crash.
//
//   JavaClass version("android.os.Build$VERSION");
//   Result<int> sdk = version.getStatic<int>("SDK_INT");
//   auto builder = JavaObject::create("android/app/AlertDialog$Builder", {activity.ref()});
//   builder->call("setTitle", {title});

#include <string>
#include <string_view>

#include "engine/android/java_runtime.hpp"

namespace engine::android {

class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(JavaRef ref) : ref_(std::move(ref)) {}
    // A new object of `className` (its constructor with `args`).
    static Result<JavaObject> create(std::string_view className, const JavaArgs& args = {});

    bool isNull() const { return !ref_; }
    const JavaRef& ref() const { return ref_; }
    std::string className() const { return ref_ ? ref_->className() : std::string("null"); }

    Result<JavaValue> call(std::string_view method, const JavaArgs& args = {}) const;
    template <class T>
    Result<T> call(std::string_view method, const JavaArgs& args = {}) const {
        auto v = call(method, args);
        if (!v) return v.error();
        return javaAs<T>(v.value(), className() + "." + std::string(method));
    }
    // An object result (null allowed).
    Result<JavaObject> callObject(std::string_view method, const JavaArgs& args = {}) const;

    Result<JavaValue> get(std::string_view field) const;
    template <class T>
    Result<T> get(std::string_view field) const {
        auto v = get(field);
        if (!v) return v.error();
        return javaAs<T>(v.value(), className() + "." + std::string(field));
    }

private:
    JavaRef ref_;
};

class JavaClass {
public:
    // Looks the class up in the current runtime; a missing one is kept as the
    // error every later call returns.
    explicit JavaClass(std::string_view name);

    bool found() const { return static_cast<bool>(def_); }
    const std::string& name() const { return name_; }

    Result<JavaValue> getStatic(std::string_view field) const;
    template <class T>
    Result<T> getStatic(std::string_view field) const {
        auto v = getStatic(field);
        if (!v) return v.error();
        return javaAs<T>(v.value(), name_ + "." + std::string(field));
    }
    Result<JavaObject> getStaticObject(std::string_view field) const;

    Result<JavaValue> callStatic(std::string_view method, const JavaArgs& args = {}) const;
    template <class T>
    Result<T> callStatic(std::string_view method, const JavaArgs& args = {}) const {
        auto v = callStatic(method, args);
        if (!v) return v.error();
        return javaAs<T>(v.value(), name_ + "." + std::string(method));
    }
    Result<JavaObject> callStaticObject(std::string_view method, const JavaArgs& args = {}) const;

private:
    Error missing() const;
    std::string name_;
    std::shared_ptr<JavaClassDef> def_;
};

// The game's current activity: the player class's static "currentActivity",
// read afresh on every call. An Error when there is no runtime or no activity.
Result<JavaObject> currentActivity();

}  // namespace engine::android
