#pragma once
// A game-side implementation of a Java interface, handed to Java code as an
// argument ("android.content.DialogInterface$OnClickListener",
// "java.lang.Runnable"). The runtime calls invoke() with the interface
// method's name and arguments, on whatever thread Java calls it on.

#include <functional>
#include <string>
#include <string_view>

#include "engine/android/java_value.hpp"

namespace engine::android {

class JavaProxy {
public:
    explicit JavaProxy(std::string interfaceName) : interface_(std::move(interfaceName)) {}
    virtual ~JavaProxy() = default;
    const std::string& interfaceName() const { return interface_; }
    virtual Result<JavaValue> invoke(std::string_view method, const JavaArgs& args) = 0;

private:
    std::string interface_;
};

// "java.lang.Runnable" whose run() calls `fn`; a failure `fn` reports is the
// result of run().
class RunnableProxy : public JavaProxy {
public:
    explicit RunnableProxy(std::function<Status()> fn) : JavaProxy("java.lang.Runnable"), fn_(std::move(fn)) {}
    Result<JavaValue> invoke(std::string_view method, const JavaArgs& args) override;

private:
    std::function<Status()> fn_;
};

}  // namespace engine::android
