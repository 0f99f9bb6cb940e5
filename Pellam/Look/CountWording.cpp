// The plural table: every count sentence of the interface with its wording for one.
#include "Look/CountWording.h"

#include "Look/AppLogging.h"
#include "Look/Localized.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace pellam::CountWording {
namespace {

// Picks the wording of a sentence that holds a count. The plural English sentence is the lookup
// key, and a count of one swaps it for the singular paired with it here. Only then is the chosen
// sentence localised, so both wordings go to localisation as separate texts. Digits are written in
// last, after localisation, and only through counted; callers of forCount fill their own
// placeholders.
const QHash<QString, QString> &singulars()
{
    // Built once, on the first call, and only read afterwards. Keys have to match the caller's
    // sentence character for character, including case, the full stop and the "…": "Sort %lld
    // Files" and "Sort %lld files" are separate entries. Other placeholders such as "%@" stay in
    // both wordings for the caller to fill.
    static const QHash<QString, QString> table{
        {u"%lld files"_s, u"1 file"_s},
        {u"Quillory stopped before it finished sorting; %lld files were moved."_s,
         u"Quillory stopped before it finished sorting; 1 file was moved."_s},
        {u"%lld duplicates"_s, u"1 duplicate"_s},
        {u"%lld files waiting in %@"_s, u"1 file waiting in %@"_s},
        {u"%lld files you may not need"_s, u"1 file you may not need"_s},
        {u"%lld sets of nearly the same photo"_s, u"1 set of nearly the same photo"_s},
        {u"%lld days ago"_s, u"1 day ago"_s},
        {u"in %lld days"_s, u"in 1 day"_s},
        {u"%lld files sorted this week"_s, u"1 file sorted this week"_s},
        {u"%lld copies gathered."_s, u"1 copy gathered."_s},
        {u"%lld files are ready to sort"_s, u"1 file is ready to sort"_s},
        {u"%lld files settled"_s, u"1 file settled"_s},
        {u"%lld left as Not sure: they stay out of auto-sort until you say."_s,
         u"1 left as Not sure: it stays out of auto-sort until you say."_s},
        {u"Sorted %lld files"_s, u"Sorted 1 file"_s},
        {u"Sorted %1 files in Downloads."_s, u"Sorted %1 file in Downloads."_s},
        {u"Sort %lld Files"_s, u"Sort 1 File"_s},
        {u"Sort %lld files"_s, u"Sort 1 file"_s},
        {u"Check %lld Not Sure"_s, u"Check 1 Not Sure"_s},
        {u"Smart Rename %lld Files\u2026"_s, u"Smart Rename\u2026"_s},
        {u"Sort %lld Files with Quillory"_s, u"Sort with Quillory"_s},
        {u"Move %lld Items to Trash"_s, u"Move to Trash"_s},
        {u"Move %lld files into %@."_s, u"Move 1 file into %@."_s},
        {u"Move %lld Files"_s, u"Move 1 File"_s},
        {u"Move %lld files from %@?"_s, u"Move 1 file from %@?"_s},
        {u"%lld of them are waiting for review."_s, u"1 of them is waiting for review."_s},
        {u"Still reading %lld files, so more may appear."_s, u"Still reading 1 file, so more may appear."_s},
        {u"Busiest: %@, %lld files"_s, u"Busiest: %@, 1 file"_s},
        {u"%lld files sorted"_s, u"1 file sorted"_s},
        {u"%lld copies gathered"_s, u"1 copy gathered"_s},
        {u"%lld receipts filed"_s, u"1 receipt filed"_s},
        {u"Ready to sort %@ files?"_s, u"Ready to sort %@ file?"_s},
        {u"Sort Just These %lld"_s, u"Sort Just This File"_s},
        {u"files waiting"_s, u"file waiting"_s},
        {u"Review %lld suggestions\u2026"_s, u"Review 1 suggestion\u2026"_s},
        {u"%1 items"_s, u"%1 item"_s},
    };
    return table;
}

} // namespace

QString forCount(qint64 count, const QString &many)
{
    // Zero and negative counts take the plural too, without a look at the table.
    if (count != 1)
        return localized(many);
    // Looked up by the text before localisation, since the keys are the English sentences.
    const auto one = singulars().constFind(many);
    if (one == singulars().cend()) {
        // The plural is still shown, so a missing pair costs grammar but not the message:
        // counted(1, ...) on an unlisted "%lld pages" would read "1 pages" when no translation
        // changes it.
        qCWarning(logLook) << "No wording for one in the plural table:" << many;
        return localized(many);
    }
    return localized(*one);
}

QString counted(qint64 count, const QString &many)
{
    // Replacing after localisation lets a translation put the number where it needs it. With 3,
    // "%lld files" becomes "3 files"; with 1, the singular "1 file" has no "%lld" left and passes
    // through unchanged. A "%1" is not touched here.
    return forCount(count, many).replace(u"%lld"_s, QString::number(count));
}

} // namespace pellam::CountWording
