// What a shared service returns when it can fail: success, or the text of
// the failure in the program's own words (code page 1250) with the system's
// error code behind it when there is one. The services do not show
// anything; the window that called them shows the text.
//
//     Status s = WriteSomething(...);
//     if (!s) { ShowMessage(s.error()); return; }
//
// Error style by layer: the platform's calls return error codes, the
// services return a Status or a Result<T>, the windows show the text. The
// older services that end the current action with ActionFailed keep doing
// so where their callers rely on it.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace zido {

class Status {
public:
    Status() = default;
    static Status Failed(std::string text, int code = 0) {
        Status s;
        s.error_ = std::move(text);
        s.code_ = code;
        s.failed_ = true;
        return s;
    }
    explicit operator bool() const { return !failed_; }
    bool ok() const { return !failed_; }
    const std::string& error() const { return error_; }
    int code() const { return code_; }

private:
    std::string error_;
    int code_ = 0;
    bool failed_ = false;
};

template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(Status failure) : status_(std::move(failure)) {}
    explicit operator bool() const { return status_.ok(); }
    bool ok() const { return status_.ok(); }
    const Status& status() const { return status_; }
    const std::string& error() const { return status_.error(); }
    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T* operator->() { return &*value_; }
    const T& operator*() const { return *value_; }

private:
    std::optional<T> value_;
    Status status_;
};

}  // namespace zido
