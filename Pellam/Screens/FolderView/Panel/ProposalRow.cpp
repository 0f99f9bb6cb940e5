// The proposal row's lines, its name check and its menus' texts.
#include "Screens/FolderView/Panel/ProposalRow.h"

#include "Look/Localized.h"
#include "Records/FileCategory.h"

#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ProposalRow {

namespace {

// The longest file name Linux file systems take, in bytes.
constexpr qsizetype mostNameBytes = 255;

} // namespace

// The comparison is exact, so a change of case alone ("Scan.PDF" to "scan.pdf") already counts as
// a new name.
bool keepsName(const Proposal &proposal)
{
    return proposal.newName == proposal.original().fileName();
}

QString secondLine(const Proposal &proposal)
{
    if (keepsName(proposal))
        return localized(u"name kept"_s);
    // Only the prefix is looked up; the file's own name is joined on afterwards as it stands.
    return localized(u"was "_s) + proposal.original().fileName();
}

bool isOneComponent(const QString &name)
{
    // The limit counts UTF-8 bytes, not characters: 200 letters "é" take two bytes each, 400 in
    // all, and are refused, while 255 plain ASCII letters pass.
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') && !name.contains(QChar(0)) &&
           name.toUtf8().size() <= mostNameBytes;
}

NameEdit commit(const QString &draft, const QString &proposedName)
{
    // Trimming comes before both tests, so a draft of nothing but spaces ends as unchanged and
    // closes the field instead of being refused. The trimmed text is also what a rename hands on.
    const QString name = draft.trimmed();
    if (name.isEmpty() || name == proposedName)
        return {NameEdit::Outcome::unchanged, {}};
    if (!isOneComponent(name))
        return {NameEdit::Outcome::refused, {}};
    return {NameEdit::Outcome::rename, name};
}

QVariantList kinds()
{
    QVariantList list;
    // The label is looked up for display, while the raw value goes out untouched, so the choice
    // handed back does not depend on the interface language.
    for (const FileCategory kind : FileCategory::teachable())
        list.append(QVariantMap{{u"kind"_s, kind.rawValue()}, {u"label"_s, localized(kind.label())}});
    return list;
}

// The three tile buttons' help texts are shown as they are, not looked up.
QString renameHelp()
{
    return u"Change the new name (R)"_s;
}

QString kindsHelp()
{
    return localized(u"It's something else: move it to that kind's folder, and remember"_s);
}

QString kindsAccessibleName()
{
    return localized(u"This is something else"_s);
}

QString revealHelp()
{
    return linuxWording(u"Show in Finder"_s);
}

QString leaveOutHelp()
{
    return u"Leave this file out. Quillory won\u2019t suggest it again. (\u232B)"_s;
}

QString ruleHelp()
{
    return localized(u"Your rule"_s);
}

QString namePrompt()
{
    return localized(u"New name"_s);
}

QString renameMenuTitle()
{
    return localized(u"Rename\u2026"_s);
}

QString kindsMenuTitle()
{
    return localized(u"This Is\u2026"_s);
}

} // namespace pellam::ProposalRow
