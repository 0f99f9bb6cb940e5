// The Learned section's rows and texts, from the lessons.
#include "Screens/Settings/LearnedRows.h"

#include "Look/Localized.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns the stored lessons into the section's rows and sentences. rows() walks the taught and the
// placed lists from their ends and builds each title from the capitalized word and the lower-case
// plural of its kind, which this helper supplies. Chosen names get no rows, only a count.
QString kinds(FileCategory category)
{
    return localized(category.plural()).toLower();
}

} // namespace

bool LearnedRows::shows(const Lessons &lessons)
{
    return !lessons.taught.isEmpty() || !lessons.placed.isEmpty() || !lessons.renamed.isEmpty();
}

QList<LearnedRows::Row> LearnedRows::rows(const Lessons &lessons)
{
    QList<Row> rows;
    for (auto each = lessons.taught.crbegin(); each != lessons.taught.crend(); ++each) {
        const Lessons::Taught &taught = *each;
        // Both values go into one arg() call, so a "%2" inside the user's word is not taken for a
        // placeholder.
        rows.append(Row{
            .key = u"kind:"_s + taught.word,
            .title = localized(u"\u201C%1\u201D files are %2"_s).arg(capitalized(taught.word), kinds(taught.category)),
            .detail = said(taught.times),
            .word = taught.word});
    }
    // Counted down by index because the key needs the stored position: three entries give
    // "place:2", "place:1", "place:0". The index is signed, so an empty list starts at -1 and
    // gives no rows.
    for (qsizetype index = lessons.placed.size() - 1; index >= 0; --index) {
        const Lessons::Placed &placed = lessons.placed[index];
        rows.append(Row{.key = u"place:"_s + QString::number(index),
                        .title = localized(u"\u201C%1\u201D %2 go in %3"_s)
                                     .arg(capitalized(placed.word), kinds(placed.category), placed.folder),
                        .detail = localized(u"You moved one there yourself"_s),
                        .placed = true,
                        .word = placed.word,
                        .folder = placed.folder});
    }
    return rows;
}

QString LearnedRows::said(std::optional<int> times)
{
    // A missing count, 0 and 1 all read as once.
    if (!times || *times < 2)
        return localized(u"You said so once"_s);
    return localized(u"You said so %1 times"_s).arg(*times);
}

QString LearnedRows::namesChosen(qsizetype count)
{
    if (count == 0)
        return {};
    if (count == 1)
        return localized(u"1 name you chose, followed as your style"_s);
    return localized(u"%1 names you chose, followed as your style"_s).arg(count);
}

QString LearnedRows::capitalized(const QString &text)
{
    // Lowered first, so "tax RETURN" becomes "Tax Return".
    QString out = text.toLower();
    bool wordStart = true;
    for (QChar &each : out) {
        // Only white space starts a new word: "e-mail" becomes "E-mail". A leading digit uses up
        // the word's start, so "3d scans" becomes "3d Scans".
        if (each.isSpace()) {
            wordStart = true;
        } else if (wordStart) {
            each = each.toUpper();
            wordStart = false;
        }
    }
    return out;
}

} // namespace pellam
