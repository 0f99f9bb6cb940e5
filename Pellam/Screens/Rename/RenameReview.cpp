// What the rename review shows of the review being read, edited and applied.
#include "Screens/Rename/RenameReview.h"

#include "Look/Localized.h"
#include "Model/RenameInPlace.h"

#include <QUrl>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Mirrors the current rename session as rows and texts, and passes edits, apply and cancel back to
// the model. The session is taken over in follow(): a change of item refills the rows, a change of
// state announces the texts and the button. The call at the end picks up a session that was
// already open before the connection was made.
RenameReview::RenameReview(RenameInPlace &renaming, QObject *parent)
    : QObject(parent), m_renaming(renaming),
      m_rows(new RowList({"key", "tile", "was", "reading", "name", "fits", "sealed"}, this))
{
    connect(&m_renaming, &RenameInPlace::sessionChanged, this, &RenameReview::follow);
    follow();
}

QSize RenameReview::windowSize(int files)
{
    // Three files give 80 * 3 + 210 = 450. Five give 610, and six would give 690, so from there on
    // the height stays at 620.
    return {width, std::min(rowHeight * files + baseHeight, tallest)};
}

void RenameReview::follow()
{
    // Without this, a session already replaced would go on refilling the rows, and the same
    // session announced twice would be connected twice.
    if (m_session)
        disconnect(m_session, nullptr, this, nullptr);
    m_session = m_renaming.session();
    if (m_session) {
        connect(m_session, &RenameSession::itemChanged, this, &RenameReview::refill);
        connect(m_session, &RenameSession::stateChanged, this, &RenameReview::changed);
    }
    // The rows must be filled before presentedChanged goes out, because RenameWindow sizes itself
    // from their count on that signal.
    refill();
    emit presentedChanged();
    emit changed();
}

void RenameReview::refill()
{
    QList<QVariantMap> rows;
    if (m_session) {
        for (const RenameItem &item : m_session->items()) {
            const QString present = item.presentName();
            // Until a suggestion is there, the row counts as being read and can't be marked as
            // fitting, even when its name equals the present one.
            const bool read = item.suggestion.has_value();
            rows.append({
                {u"key"_s, item.original.path()},
                {u"tile"_s, QUrl::fromLocalFile(item.original.path())},
                {u"was"_s, localized(u"was %@"_s).replace(u"%@"_s, present)},
                {u"reading"_s, !read},
                {u"name"_s, item.name},
                {u"fits"_s, read && item.name == present},
                {u"sealed"_s, m_session->finished() && item.changes()},
            });
        }
    }
    m_rows->update(rows);
}

bool RenameReview::presented() const
{
    return m_session != nullptr;
}

QString RenameReview::titleAfter() const
{
    // One file, or no session, adds nothing to the title; three add " · 3".
    const qsizetype files = m_session ? m_session->items().size() : 0;
    return files >= 2 ? u" · "_s + QString::number(files) : QString();
}

QString RenameReview::status() const
{
    if (!m_session)
        return {};
    // Finished is tested before ready, so that a session which is both shows the closing text.
    if (m_session->finished())
        return localized(u"Renamed. Undo is in History."_s);
    if (m_session->ready())
        return localized(u"Nothing moves; only the names change. Undo is in History."_s);
    // The two numbers share one placeholder, so the first is found by the "of" after it. With 2 of
    // 5 files read, the text becomes "Reading 3 of %lld…" and then "Reading 3 of 5…". The added
    // one names the file in progress, not those done.
    return localized(u"Reading %lld of %lld…"_s)
        .replace(u"%lld of"_s, QString::number(m_session->readCount() + 1) + u" of"_s)
        .replace(u"%lld"_s, QString::number(m_session->items().size()));
}

QString RenameReview::renameText() const
{
    // Once the names are applied nothing is left to count.
    const qsizetype changes = m_session && !m_session->finished() ? m_session->changes().size() : 0;
    // No change and a single change both give the plain word; four give "Rename 4".
    return changes < 2 ? localized(u"Rename"_s)
                       : localized(u"Rename %lld"_s).replace(u"%lld"_s, QString::number(changes));
}

bool RenameReview::canRename() const
{
    return m_session && m_session->ready() && !m_session->finished() && !m_session->applying() &&
           !m_session->changes().isEmpty();
}

bool RenameReview::finished() const
{
    return m_session && m_session->finished();
}

QVariantMap RenameReview::texts() const
{
    return {
        {u"brand"_s, u"Quillory"_s},
        {u"titleBefore"_s, u"Smart "_s},
        {u"titleAccent"_s, u"rename"_s},
        {u"cancel"_s, localized(u"Cancel"_s)},
        {u"placeholder"_s, localized(u"New name"_s)},
        {u"reading"_s, localized(u"Reading what's inside…"_s)},
        {u"fits"_s, localized(u"already fits"_s)},
        {u"seal"_s, u"済"_s},
    };
}

void RenameReview::setName(int row, const QString &name)
{
    // The row number is an index into the session's items, which refill() lists in the same order.
    if (m_session)
        m_session->setName(row, name);
}

void RenameReview::apply()
{
    m_renaming.apply();
}

void RenameReview::cancel()
{
    m_renaming.close();
}

} // namespace pellam
