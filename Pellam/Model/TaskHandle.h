// The one handle of a task the model keeps in a field: replacing or dropping it stops the task.
#pragma once

#include "Async/CancelToken.h"

#include <optional>
#include <utility>

namespace pellam {

// Move-only; main thread. Cancels its token when replaced, reset or destroyed, so a task never outlives its handle's
// owner doing work. An empty handle holds no task.
class TaskHandle
{
public:
    TaskHandle() = default;
    explicit TaskHandle(CancelToken token) : m_token(std::move(token)) {}
    TaskHandle(TaskHandle &&other) noexcept : m_token(std::exchange(other.m_token, std::nullopt)) {}
    TaskHandle &operator=(TaskHandle &&other) noexcept
    {
        if (this != &other) {
            cancel();
            m_token = std::exchange(other.m_token, std::nullopt);
        }
        return *this;
    }
    TaskHandle(const TaskHandle &) = delete;
    TaskHandle &operator=(const TaskHandle &) = delete;
    ~TaskHandle() { cancel(); }

    void cancel()
    {
        if (m_token)
            m_token->cancel();
    }
    // The task was started and not stopped; it may have ended on its own.
    bool isLive() const { return m_token && !m_token->isCancelled(); }

private:
    std::optional<CancelToken> m_token;
};

} // namespace pellam
