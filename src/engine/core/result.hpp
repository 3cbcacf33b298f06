#pragma once
// Value-or-error for everything that reads outside data. Errors are plain
// messages that already name the file, object path or step and the field.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error e) : v_(std::move(e)) {}

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T* operator->() { return &value(); }
    const Error& error() const { return std::get<1>(v_); }

private:
    std::variant<T, Error> v_;
};

// Result of an operation with no value.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error e) : err_(std::move(e)) {}
    static Status success() { return {}; }
    bool ok() const { return !err_; }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *err_; }

private:
    std::optional<Error> err_;
};

}  // namespace engine

// Passes on the error of a failed Status or Result from the function it is
// in (whose own result is a Status or a Result), so a reader's body lists the
// checks it makes rather than the plumbing:
//     ENGINE_TRY(r.onlyKeys(step, {"run"}, ""));
#define ENGINE_TRY(...)                                                                     \
    do {                                                                                    \
        if (auto&& engine_try_ = (__VA_ARGS__); !engine_try_) return engine_try_.error(); \
    } while (0)

// Declares `name` as the value of a Result, or passes on its error:
//     ENGINE_TRY_VALUE(secs, r.seconds(v, "run", kMaxSeconds));
#define ENGINE_TRY_VALUE(name, ...)                           \
    auto name##_result_ = (__VA_ARGS__);                      \
    if (!name##_result_) return name##_result_.error();       \
    auto name = std::move(name##_result_).value()
