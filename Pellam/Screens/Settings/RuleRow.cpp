/*
 * Turns a rule into the plain texts an editor shows and back again, and replaces one rule within a
 * list. load() joins the rule's lists with commas, and save() splits the texts through list(), so
 * words, extensions and places follow one splitting rule; extensions are then normalised further.
 * change() leaves the list it is given alone and hands back a new one, so the caller decides what
 * to store. No state is kept between calls.
 */
#include "Screens/Settings/RuleRow.h"

#include "Look/Localized.h"

#include <algorithm>

namespace pellam::RuleRow {

using namespace Qt::Literals::StringLiterals;

namespace {

// Only spaces and tabs are cut: a line break typed into a field stays part of the entry.
QString cut(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    // The bound stops the scan on a text of blanks alone, where start meets end and the result is
    // empty.
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Dots inside the text stay: ".tar.gz." becomes "tar.gz".
QString withoutOuterDots(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u'.')
        ++start;
    while (end > start && text.at(end - 1) == u'.')
        --end;
    return text.mid(start, end - start);
}

} // namespace

Fields load(const Rule &rule)
{
    // list() undoes this joining as long as no entry holds a comma itself.
    return {rule.words.join(", "_L1), rule.extensions.join(", "_L1), rule.places.join(", "_L1), rule.folder};
}

QStringList list(const QString &text)
{
    QStringList entries;
    // Splitting drops only pieces of no length; a piece of blanks is dropped after the cut.
    // "invoice, ,tax " splits into "invoice", " " and "tax ", and gives "invoice" and "tax".
    for (const QString &piece : text.split(u',', Qt::SkipEmptyParts)) {
        const QString entry = cut(piece);
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

void save(const Fields &fields, Rule &rule)
{
    rule.words = list(fields.words);
    QStringList extensions = list(fields.extensions);
    // " .PDF, tar.GZ" is stored as "pdf" and "tar.gz".
    for (QString &extension : extensions)
        extension = withoutOuterDots(extension.toLower());
    rule.extensions = extensions;
    rule.places = list(fields.places);
    // Not split, so a comma stays part of the folder's name.
    rule.folder = cut(fields.folder);
}

std::optional<QList<Rule>> change(const QList<Rule> &rules, const QUuid &id, const std::function<void(Rule &)> &edit)
{
    const auto found = std::find_if(rules.cbegin(), rules.cend(), [&id](const Rule &rule) { return rule.id == id; });
    if (found == rules.cend())
        return std::nullopt;
    // The edit runs on a copy, so the result can be compared with the stored rule and an edit
    // without effect causes no new list.
    Rule edited = *found;
    edit(edited);
    if (edited == *found)
        return std::nullopt;
    QList<Rule> changed = rules;
    // The position is counted in the original list, which the iterator belongs to. Writing to the
    // copy detaches it, so the caller's list keeps the old rule.
    changed[found - rules.cbegin()] = edited;
    return changed;
}

QString summary(const Rule &rule)
{
    return rule.when() + u' ' + rule.then() + u'.';
}

QString kindsTitle(const QSet<FileCategory> &kinds)
{
    if (kinds.isEmpty())
        return localized(u"Any kind"_s);
    QStringList labels;
    // A set has no fixed order, so without the sort the title could change between calls. Labels
    // are translated first, so the order is that of the texts shown.
    for (const FileCategory kind : kinds)
        labels.append(localized(kind.label()));
    // Plain code point order, not the user's collation.
    std::sort(labels.begin(), labels.end(), [](const QString &a, const QString &b) { return a.toUcs4() < b.toUcs4(); });
    return labels.join(", "_L1);
}

} // namespace pellam::RuleRow
