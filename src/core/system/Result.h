#pragma once

#include <string>
#include <utility>
#include <variant>

namespace korv {

// What a step that may fail hands across a seam between parts: its value,
// or the complete text of why it failed, for the user to read as it is.
// Inside the core, failures the program detects are thrown as errors that
// carry their text; where such a failure leaves a part, it becomes a Result.
template <typename Value = std::monostate>
class Result {
public:
    // Success, with a value or without one.
    Result() = default;
    Result(Value value) : state_(std::move(value)) {}
    static Result failure(std::string reason) { return Result(Reason{std::move(reason)}); }

    bool ok() const { return state_.index() == 0; }
    const Value& value() const& { return std::get<0>(state_); }
    // Hands the value over, for one that cannot be copied.
    Value&& value() && { return std::get<0>(std::move(state_)); }
    const std::string& reason() const { return std::get<1>(state_).text; }

    bool operator==(const Result&) const = default;

private:
    struct Reason {
        std::string text;
        bool operator==(const Reason&) const = default;
    };
    explicit Result(Reason reason) : state_(std::move(reason)) {}

    std::variant<Value, Reason> state_;
};

}  // namespace korv
