// The interface-text cache and the table of Linux wordings.
#include "Look/Localized.h"

#include <QCoreApplication>
#include <QMutexLocker>

namespace pellam {
namespace {

struct Wording
{
    const char *original;
    const char *linux;
};

// Rows match a whole text exactly, letter case included: "Mac" becomes "computer", but a longer
// text containing it stays as it is unless it has its own row.
constexpr Wording wordings[] = {
    {"Show in Finder", "Show in File Manager"},
    {"Search in Finder", "Search in File Manager"},
    {"The same search in Finder, as Spotlight does it",
     "The same search in the file manager, as the desktop\u2019s search does it"},
    {"Answered on this Mac by Apple Intelligence, only from what the files say. Figures are checked against them.",
     "Answered on this computer by the local language model, only from what the files say. Figures are checked "
     "against them."},
    {"Apple Intelligence", "the local language model"},
    {"Mac", "computer"},
    {"\u2318", "Ctrl"},
};

} // namespace

QMutex &LocalizedCache::lock()
{
    static QMutex mutex;
    return mutex;
}

// Hands out the table itself, so a caller holds lock() for as long as it uses the reference or an
// iterator into it.
QHash<QString, QString> &LocalizedCache::found()
{
    static QHash<QString, QString> texts;
    return texts;
}

qsizetype LocalizedCache::size()
{
    QMutexLocker locker(&lock());
    return found().size();
}

QString linuxWording(const QString &text)
{
    for (const Wording &wording : wordings) {
        if (text == QString::fromUtf8(wording.original))
            return QString::fromUtf8(wording.linux);
    }
    return text;
}

QString localized(const QString &text)
{
    if (text.isEmpty())
        return text;
    {
        // The block releases the lock before the second locker below takes it; QMutex is not
        // recursive, and one thread locking it twice would deadlock.
        QMutexLocker locker(&LocalizedCache::lock());
        const auto hit = LocalizedCache::found().constFind(text);
        if (hit != LocalizedCache::found().cend())
            return *hit;
    }
    const QByteArray key = linuxWording(text).toUtf8();
    const QString translated = QCoreApplication::translate("Quillory", key.constData());
    QMutexLocker locker(&LocalizedCache::lock());
    // Stored under the text as it was asked, not under its Linux wording, so the lookup above
    // finds it. If two threads translate one text, the later insert replaces the earlier.
    LocalizedCache::found().insert(text, translated);
    return translated;
}

} // namespace pellam
