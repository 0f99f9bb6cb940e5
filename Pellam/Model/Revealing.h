// Browsing: reveal requests into the in-application file browser.
#pragma once

#include <QList>
#include <QUrl>

namespace pellam {

class Navigation;
class Revealer;

// Made and owned by the application model over its navigation, which outlives it; main thread only. It holds the
// browser the screens set, not owning it. Nothing fails here: with no browser set, the browse page alone is asked for
// and one line is logged.
class Revealing
{
public:
    explicit Revealing(Navigation &navigation) : m_navigation(navigation) {}

    // The browser the screens hold, where reveal requests open; none leaves them with the browse page alone. It must
    // outlive this or be set back to none first.
    void setRevealer(Revealer *revealer) { m_revealer = revealer; }
    // One folder opens in the browser; several URLs, a file, or a URL that can't be examined open the first URL's
    // enclosing folder with all of them selected. Then the window is asked for on the browse page. An empty list
    // does nothing.
    void reveal(const QList<QUrl> &urls);

private:
    Navigation &m_navigation;
    Revealer *m_revealer = nullptr;
};

} // namespace pellam
