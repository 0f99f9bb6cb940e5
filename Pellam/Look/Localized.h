// The cached lookup of interface texts, with the Linux wordings for texts that name the other desktop.
#pragma once

#include <QHash>
#include <QMutex>
#include <QString>

namespace pellam {

// Every non-empty text asked once is answered from `found` for the rest of the process, translated or not, even if
// the language changes later. `lock` guards `found` for one read or one write, never while a translation is looked
// up.
struct LocalizedCache
{
    static QMutex &lock();
    static QHash<QString, QString> &found();
    // How many texts are cached (for tests and diagnostics).
    static qsizetype size();
};

// The text as the interface shows it: the Linux wording of `text` where it names the other desktop, then the
// installed translation keyed by that English text (context "Quillory"), else the English text itself. The empty
// text is returned as it is and never cached. Any thread; meant for the main thread.
QString localized(const QString &text);

// The Linux wording of a text that names the other desktop ("Show in Finder" → "Show in File Manager"), or the text
// unchanged. Later screens add their texts to the one table in Localized.cpp.
QString linuxWording(const QString &text);

} // namespace pellam
