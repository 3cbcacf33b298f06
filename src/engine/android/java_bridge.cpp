/*
 * Looks up Java classes through the current runtime and forwards calls and field reads to them,
 * with failures returned as Error values. JavaClass wraps a class definition and JavaObject a
 * reference; their object-returning calls run the plain call first and convert its result in
 * toObject. The base versions of the instance and class members answer with an error, so a
 * definition overrides just what it supports. The runtime has to be set before a JavaClass is
 * constructed, because the lookup happens there.
 */
#include "engine/android/java_bridge.hpp"

#include <atomic>

#include "engine/android/java_proxy.hpp"

namespace engine::android {

namespace {
// Written by the program at start-up and read by both threads afterwards.
std::atomic<JavaRuntime*> currentRuntime{nullptr};
}  // namespace

// The acquire here pairs with the release in setCurrent: a thread that sees the pointer also sees
// what was written to the runtime before it was set. Null until then.
JavaRuntime* JavaRuntime::current() { return currentRuntime.load(std::memory_order_acquire); }
// Only the pointer is stored, so the runtime must outlive its use as the current one.
void JavaRuntime::setCurrent(JavaRuntime* r) { currentRuntime.store(r, std::memory_order_release); }

// "java/lang/String" becomes "java.lang.String"; a name already written with dots comes out
// unchanged.
std::string javaName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c == '/') c = '.';
    return out;
}

std::string_view javaTypeName(const JavaValue& v) {
    // Indexed by the variant's index, so the order must follow the alternatives of JavaValue; a
    // new alternative needs its name at the same place.
    static constexpr std::string_view names[] = {"null", "boolean", "int", "long", "float",
                                                 "String", "String[]", "object", "proxy"};
    // An empty reference still has the object alternative's index, so without this test it would
    // read as "object".
    if (std::holds_alternative<JavaRef>(v) && !std::get<JavaRef>(v)) return "null";
    return names[v.index()];
}

Result<JavaValue> JavaInstance::field(std::string_view name) const {
    return Error{className() + ": no field \"" + std::string(name) + "\""};
}
Result<JavaValue> JavaClassDef::getStatic(std::string_view field) const {
    return Error{name() + ": no static field \"" + std::string(field) + "\""};
}
Result<JavaValue> JavaClassDef::callStatic(std::string_view method, const JavaArgs&) {
    return Error{name() + ": no static method \"" + std::string(method) + "\""};
}
Result<JavaRef> JavaClassDef::construct(const JavaArgs&) { return Error{name() + ": no public constructor"}; }

Result<JavaValue> RunnableProxy::invoke(std::string_view method, const JavaArgs&) {
    if (method != "run") return Error{interfaceName() + ": no method \"" + std::string(method) + "\""};
    if (Status st = fn_(); !st) return st.error();
    // A default value is the variant's first alternative, the one named "null" above: run returns
    // nothing.
    return JavaValue{};
}

// ---- JavaObject

namespace {
// An error already in `v` passes through unchanged, so the caller sees why the call failed and not
// a complaint about its type. `what` labels the conversion, as in "Class.method".
Result<JavaObject> toObject(Result<JavaValue> v, const std::string& what) {
    if (!v) return v.error();
    auto ref = javaAs<JavaRef>(v.value(), what);
    if (!ref) return ref.error();
    return JavaObject(std::move(ref.value()));
}
}  // namespace

Result<JavaObject> JavaObject::create(std::string_view className, const JavaArgs& args) {
    JavaRuntime* rt = JavaRuntime::current();
    auto def = rt ? rt->findClass(className) : nullptr;
    // Having no runtime and not knowing the class end in the same error here; JavaClass tells them
    // apart in missing().
    if (!def) return Error{"Java class \"" + javaName(className) + "\" not found"};
    auto made = def->construct(args);
    if (!made) return made.error();
    return JavaObject(std::move(made.value()));
}

Result<JavaValue> JavaObject::call(std::string_view method, const JavaArgs& args) const {
    // Tested before the reference is followed, so calling on a null object gives an Error that
    // names the method.
    if (!ref_) return Error{"call of \"" + std::string(method) + "\" on a null Java object"};
    return ref_->call(method, args);
}

Result<JavaObject> JavaObject::callObject(std::string_view method, const JavaArgs& args) const {
    return toObject(call(method, args), className() + "." + std::string(method));
}

Result<JavaValue> JavaObject::get(std::string_view field) const {
    if (!ref_) return Error{"read of \"" + std::string(field) + "\" on a null Java object"};
    return ref_->field(field);
}

// ---- JavaClass

JavaClass::JavaClass(std::string_view name) : name_(javaName(name)) {
    // Looked up once. A failure is not reported here: def_ stays empty and each later use returns
    // missing(), even if a runtime is set afterwards.
    if (JavaRuntime* rt = JavaRuntime::current()) def_ = rt->findClass(name_);
}

Error JavaClass::missing() const {
    if (!JavaRuntime::current()) return Error{"Java class \"" + name_ + "\" not found: no Android runtime"};
    return Error{"Java class \"" + name_ + "\" not found"};
}

Result<JavaValue> JavaClass::getStatic(std::string_view field) const {
    if (!def_) return missing();
    return def_->getStatic(field);
}

Result<JavaObject> JavaClass::getStaticObject(std::string_view field) const {
    return toObject(getStatic(field), name_ + "." + std::string(field));
}

Result<JavaValue> JavaClass::callStatic(std::string_view method, const JavaArgs& args) const {
    if (!def_) return missing();
    return def_->callStatic(method, args);
}

Result<JavaObject> JavaClass::callStaticObject(std::string_view method, const JavaArgs& args) const {
    return toObject(callStatic(method, args), name_ + "." + std::string(method));
}

Result<JavaObject> currentActivity() {
    // Fetched afresh each time: the activity can be recreated behind the game's back.
    auto activity = JavaClass(kPlayerClass).getStaticObject("currentActivity");
    if (!activity) return activity.error();
    // A null activity becomes an Error, so a caller that gets a value may use it without its own
    // null test.
    if (activity->isNull()) return Error{std::string(kPlayerClass) + ".currentActivity is null"};
    return activity;
}

}  // namespace engine::android
