// The check sheet's questions, answers, counts and keys.
#include "Screens/FolderView/Sheets/CheckSheetModel.h"

#include "Look/Localized.h"
#include "Look/WhyLines.h"
#include "Model/CloserLooks.h"
#include "Model/FolderPages.h"
#include "Model/SortRuns.h"
#include "Outside/Sounds.h"
#include "Screens/FolderView/Page/TopBarText.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

CheckSheetModel::CheckSheetModel(QObject *parent) : QObject(parent) {}

QList<FileCategory> CheckSheetModel::kinds(const Proposal &proposal)
{
    // The guess goes in unconditionally and the loop skips it, so it appears once whether or not
    // it is teachable. The order is a contract: `answers` marks index 0 as the guess and numbers
    // the keys by position, and `answer` indexes a list built again here.
    QList<FileCategory> kinds{proposal.category};
    for (const FileCategory kind : FileCategory::teachable()) {
        if (kind != proposal.category)
            kinds.append(kind);
    }
    return kinds;
}

std::optional<int> CheckSheetModel::answerFor(int key)
{
    // Qt's digit key codes run in sequence, so the subtraction gives the index: Key_1 gives 0 and
    // Key_9 gives 8. Key_0 lies below Key_1 and needs its own case. Whether the index exists for
    // the current file is left to `answer`.
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_1;
    if (key == Qt::Key_0)
        return 9;
    return std::nullopt;
}

QString CheckSheetModel::progress(int answered, int passed, int began)
{
    const int of = std::max(began, 1);
    // The one being asked comes after those dealt with: 2 answered and 1 passed of 5 gives 4. The
    // cap matters once all are done, where 3 of 3 would otherwise read 4, and when files that
    // turned unsure after opening push the count past the total.
    const int at = std::min(answered + passed + 1, of);
    const QString text =
        TopBarText::fill(localized(u"Not sure \u00b7 %lld of %lld"_s), u"%lld"_s, TopBarText::number(at));
    // Both places in the text share the same mark, so the position has to go in before the total.
    return TopBarText::fill(text, u"%lld"_s, TopBarText::number(of));
}

QString CheckSheetModel::finishedTitle(int answered)
{
    if (answered == 0)
        return localized(u"Nothing to check"_s);
    return TopBarText::counted(answered, u"%lld files settled"_s);
}

QString CheckSheetModel::finishedLine(int passed)
{
    if (passed == 0)
        return localized(u"Every file here has a place now."_s);
    return TopBarText::counted(passed, u"%lld left as Not sure: they stay out of auto-sort until you say."_s);
}

void CheckSheetModel::setPage(FolderViewModel *page)
{
    const bool repointed = m_page.repoint(page, [this](FolderViewModel &now) {
        return QList{connect(&now, &FolderViewModel::changed, this, &CheckSheetModel::follow),
                     connect(&now.sortRuns(), &SortRuns::checkingChanged, this, &CheckSheetModel::follow)};
    });
    if (!repointed)
        return;
    // The state is brought up to date before the signal goes out, so whoever reacts to
    // `pageChanged` reads values that belong to the new page.
    follow();
    emit pageChanged();
}

void CheckSheetModel::follow()
{
    // Without a page the sheet counts as hidden, which also ends a presentation when the page is
    // cleared.
    const bool presented = m_page && m_page->sortRuns().checking() == m_page->folder();
    if (presented && !m_presented) {
        // The passed files must be cleared before `left` is called: it skips them, so leftovers
        // from the last presentation would make the opening count too small. `left` does not look
        // at `m_presented`, which is still false here.
        m_passed.clear();
        m_answered = 0;
        m_began = int(left().size());
    }
    // A hidden sheet shows nothing, so the folder's changes are nothing to it.
    if (presented == m_presented && !presented)
        return;
    if (presented != m_presented) {
        // The flag is set before either signal, because `current` reads it and gives no question
        // while it is false. When the sheet hides, `changed` still goes out below so that bound
        // texts empty themselves.
        m_presented = presented;
        emit presentedChanged();
    }
    emit changed();
}

QList<Proposal> CheckSheetModel::left() const
{
    QList<Proposal> left;
    if (!m_page)
        return left;
    for (const Proposal &proposal : m_page->state().proposals) {
        if (!proposal.sure && !m_passed.contains(proposal.original()))
            left.append(proposal);
    }
    return left;
}

std::optional<Proposal> CheckSheetModel::current() const
{
    // `follow` turns this flag on only with a page set, so the test has to come before `m_page` is
    // read.
    if (!m_presented)
        return std::nullopt;
    // The local list keeps both iterators on one list for the whole search. The result is a copy
    // of the proposal, so callers may go on using it after the folder's state changes.
    const QList<Proposal> proposals = m_page->state().proposals;
    const auto first = std::find_if(proposals.cbegin(), proposals.cend(), [this](const Proposal &proposal) {
        return !proposal.sure && !m_passed.contains(proposal.original());
    });
    return first == proposals.cend() ? std::nullopt : std::optional(*first);
}

QString CheckSheetModel::question() const
{
    const std::optional<Proposal> asked = current();
    return asked ? asked->original().path() : QString();
}

QUrl CheckSheetModel::tile() const
{
    const std::optional<Proposal> asked = current();
    return asked ? QUrl::fromLocalFile(asked->original().path()) : QUrl();
}

QString CheckSheetModel::name() const
{
    const std::optional<Proposal> asked = current();
    return asked ? asked->newName : QString();
}

QString CheckSheetModel::formerName() const
{
    const std::optional<Proposal> asked = current();
    // An empty text tells the view there is no former name to show, either because nothing is
    // asked or because the name stays.
    if (!asked || asked->newName == asked->original().fileName())
        return QString();
    return TopBarText::fill(localized(u"was %@"_s), u"%@"_s, asked->original().fileName());
}

QVariantList CheckSheetModel::lines() const
{
    const std::optional<Proposal> asked = current();
    return asked ? WhyLines::rows(asked->why, 2) : QVariantList();
}

QStringList CheckSheetModel::doubts() const
{
    const std::optional<Proposal> asked = current();
    return asked ? asked->doubts : QStringList();
}

QString CheckSheetModel::doubtsLabel() const
{
    return localized(u"Why it's not sure: "_s) + doubts().join(u' ');
}

QVariantList CheckSheetModel::answers() const
{
    const std::optional<Proposal> asked = current();
    if (!asked)
        return {};
    const QString guess = localized(u"Quillory's guess"_s);
    const QList<FileCategory> offered = kinds(*asked);
    QVariantList answers;
    for (int index = 0; index < offered.size(); ++index) {
        const QString label = localized(offered.at(index).label());
        // Keys "1" to "9", then "0"; the rest go without.
        const QString key = index < 9 ? QString::number(index + 1) : index == 9 ? u"0"_s : QString();
        answers.append(QVariantMap{{u"kind"_s, offered.at(index).rawValue()},
                                   {u"label"_s, label},
                                   {u"key"_s, key},
                                   {u"guess"_s, index == 0},
                                   {u"accessibleName"_s, index == 0 ? label + u", "_s + guess : label}});
    }
    return answers;
}

QVariantMap CheckSheetModel::texts() const
{
    return {{u"question"_s, localized(u"What is this?"_s)},
            {u"guess"_s, localized(u"Quillory's guess"_s)},
            {u"hint"_s, localized(u"Press a number, or click. Each answer is remembered for files like it."_s)},
            {u"notNow"_s, localized(u"Not Now"_s)},
            {u"notNowHelp"_s, localized(u"Leave this one as Not sure (\u2192)"_s)},
            {u"done"_s, localized(u"Done"_s)},
            {u"tileHelp"_s, localized(u"Click to look at it"_s)}};
}

void CheckSheetModel::answer(int index)
{
    const std::optional<Proposal> asked = current();
    if (!asked)
        return;
    const QList<FileCategory> offered = kinds(*asked);
    if (index < 0 || index >= offered.size())
        return;
    const FileCategory kind = offered.at(index);
    // Each kind lands at a pitch of its own.
    m_page->sounds().play(SoundPlayer::Cue::land, Sounds::note(kind.rawValue()));
    // Counted before teaching: if that changes the folder's state at once, `follow` emits
    // `changed` and the progress label already includes this answer. `asked` is a copy, so it
    // outlasts such a change.
    ++m_answered;
    m_page->folderPages().teach(*asked, kind, m_page->folder());
    emit changed();
}

void CheckSheetModel::notNow()
{
    const std::optional<Proposal> asked = current();
    if (!asked)
        return;
    // The proposal itself is not touched; the file is merely skipped by `current` and `left` until
    // the next presentation clears the set. Nothing in the model changes, so `changed` has to be
    // emitted here for the next question to show.
    m_passed.insert(asked->original());
    emit changed();
}

void CheckSheetModel::preview()
{
    const std::optional<Proposal> asked = current();
    if (!asked)
        return;
    m_page->closerLooks().preview(asked->original());
}

void CheckSheetModel::dismiss()
{
    // Guarded so that a hidden sheet cannot end a check that names another folder. `m_presented`
    // is not set here; `follow` does that when the model reports the change.
    if (m_presented)
        m_page->sortRuns().setChecking(std::nullopt);
}

bool CheckSheetModel::press(int key, int modifiers)
{
    // The keypad flag is masked out, so digits and Enter on the keypad work like the main ones.
    // Another modifier, as in Ctrl+1, leaves the key unused for others to handle.
    if (!m_presented || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // On the summary Return and Enter are the only keys taken; Escape and the digits are reported
    // as unused.
    if (!asking()) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        dismiss();
        return true;
    }
    if (key == Qt::Key_Escape) {
        dismiss();
        return true;
    }
    if (key == Qt::Key_Right) {
        notNow();
        return true;
    }
    const std::optional<int> index = answerFor(key);
    if (!index)
        return false;
    // A digit counts as used even when `answer` finds no kind at that index and does nothing.
    answer(*index);
    return true;
}

} // namespace pellam
