#pragma once
// The silent abort: an event handler throws it to cancel the operation in progress
// (a Post, an Insert, a Delete...) without any message reaching the user.

#include <exception>

namespace zalp {

class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] void Abort();

} // namespace zalp
