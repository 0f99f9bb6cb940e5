// Runs a coroutine to its end on a nested event loop, passing on its value or its exception.
#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <type_traits>
#include <variant>

namespace pellam::test {

namespace detail {

template <typename T>
using Outcome = std::variant<std::conditional_t<std::is_void_v<T>, std::monostate, T>, std::exception_ptr>;

// The references point at locals of await(), which stay alive because it does not return before
// done is set.
template <typename T> QCoro::Task<> settle(QCoro::Task<T> task, Outcome<T> &outcome, bool &done, QEventLoop &loop)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome.template emplace<0>();
        } else {
            outcome.template emplace<0>(co_await task);
        }
    } catch (...) {
        outcome.template emplace<1>(std::current_exception());
    }
    done = true;
    loop.quit();
}

} // namespace detail

template <typename T> T await(QCoro::Task<T> &&task)
{
    detail::Outcome<T> outcome;
    bool done = false;
    QEventLoop loop;
    detail::settle(std::move(task), outcome, done, loop);
    // A task that never suspends has finished by now, and its quit() came before the loop ran and
    // had no effect. Entering the loop then would hang.
    if (!done)
        loop.exec();
    if (auto *error = std::get_if<std::exception_ptr>(&outcome))
        std::rethrow_exception(*error);
    if constexpr (!std::is_void_v<T>)
        return std::move(std::get<0>(outcome));
}

} // namespace pellam::test
