// A shared stop request: long loops and sleeps check it so that work given up on ends early.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace pellam {

// Copies share one flag. Any thread may cancel or check. Cancelling is final.
class CancelToken
{
public:
    using Callback = std::function<void()>;

    CancelToken();

    void cancel() const;
    [[nodiscard]] bool isCancelled() const;

    // Blocks for up to `duration`; true when it slept the whole time, false as soon as the token is cancelled.
    [[nodiscard]] bool sleepFor(std::chrono::milliseconds duration) const;

    // Calls `callback` once when the token is cancelled (at once, on this thread, when it already is); on the
    // cancelling thread otherwise. The returned number forgets the callback through removeCallback().
    int onCancel(Callback callback) const;
    void removeCallback(int id) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace pellam
