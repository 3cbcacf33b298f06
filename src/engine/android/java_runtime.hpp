#pragma once
// The Android runtime as the engine's Java bridge sees it: classes found by
// name, each with static fields, static methods and constructors, and the
// objects they make, with instance methods and fields. On a phone this is
// JNI; headless and in tests it is the simulated runtime in src/sim/android.
//
// Threads: the runtime may be called from the main thread and from the
// Android UI thread (see docs/android.md); implementations serialise their
// own state. Nothing here throws: a missing class, method or field is an
// Error naming it.

#include <memory>
#include <string>
#include <string_view>

#include "engine/android/java_value.hpp"

namespace engine::android {

// An object living in the Android runtime.
class JavaInstance {
public:
    virtual ~JavaInstance() = default;
    virtual const std::string& className() const = 0;
    virtual Result<JavaValue> call(std::string_view method, const JavaArgs& args) = 0;
    virtual Result<JavaValue> field(std::string_view name) const;
};

// A class's static side.
class JavaClassDef {
public:
    virtual ~JavaClassDef() = default;
    virtual const std::string& name() const = 0;
    virtual Result<JavaValue> getStatic(std::string_view field) const;
    virtual Result<JavaValue> callStatic(std::string_view method, const JavaArgs& args);
    virtual Result<JavaRef> construct(const JavaArgs& args);
};

class JavaRuntime {
public:
    virtual ~JavaRuntime() = default;
    // By Java name ("android.widget.Toast") or JNI name ("android/widget/Toast");
    // nullptr when the runtime has no such class.
    virtual std::shared_ptr<JavaClassDef> findClass(std::string_view name) = 0;

    // The runtime the bridge talks to: the phone's, or a simulated one the
    // program installs at start-up. None installed (a desktop build) means
    // every class is missing, which callers handle as on a device without it.
    static JavaRuntime* current();
    static void setCurrent(JavaRuntime* runtime);
};

// Installs a runtime for a scope (tests, one headless run).
class ScopedJavaRuntime {
public:
    explicit ScopedJavaRuntime(JavaRuntime* r) : previous_(JavaRuntime::current()) { JavaRuntime::setCurrent(r); }
    ~ScopedJavaRuntime() { JavaRuntime::setCurrent(previous_); }
    ScopedJavaRuntime(const ScopedJavaRuntime&) = delete;
    ScopedJavaRuntime& operator=(const ScopedJavaRuntime&) = delete;

private:
    JavaRuntime* previous_;
};

// "android/app/AlertDialog$Builder" -> "android.app.AlertDialog$Builder".
std::string javaName(std::string_view name);

// The engine's own Android player class, whose static "currentActivity" is
// the game's activity.
inline constexpr std::string_view kPlayerClass = "com.parkour.engine.GamePlayer";

}  // namespace engine::android
