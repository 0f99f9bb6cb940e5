// The error a piece of work ends with when its cancel token was cancelled before it finished.
#pragma once

#include <exception>

namespace pellam {

// Thrown by work that gives up on a cancelled token; carries nothing, any thread may throw and catch it.
class Cancelled : public std::exception
{
public:
    const char *what() const noexcept override { return "The work was cancelled."; }
};

} // namespace pellam
