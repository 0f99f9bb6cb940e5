// The key-details card's rows and its one reminder.
#include "Model/DetailsCardModel.h"

#include "Model/Consent.h"

#include <QVariantMap>

namespace pellam {

DetailsCardModel::DetailsCardModel(Reads reads, Clock clock, Reminders::Calendar calendar, QObject *parent)
    : QObject(parent), m_reads(std::move(reads)), m_clock(std::move(clock)), m_calendar(std::move(calendar))
{}

void DetailsCardModel::setUrl(const QUrl &url)
{
    // Generation 0 means no url was ever set, so the first call goes through even for an empty
    // url, which equals the initial m_url. Later calls with the same url keep the card and its
    // reminder outcome.
    if (url == m_url && m_generation > 0)
        return;
    // The old file's details and reminder outcome go before the signals, so whoever reads the card
    // on them finds it blank.
    m_url = url;
    m_details.reset();
    m_reminded.clear();
    m_remindedOk = false;
    emit urlChanged();
    emit changed();
    // The raised number outdates any load or reminder still under way for the previous url.
    load(this, ++m_generation);
}

QCoro::Task<> DetailsCardModel::load(QPointer<DetailsCardModel> card, quint64 generation)
{
    // A url that isn't a local file leaves the card blank, and loaded() isn't emitted for it.
    if (!card->m_url.isLocalFile())
        co_return;
    const KeyDetails details = co_await card->m_reads.details(FileUrl::fromPath(card->m_url.toLocalFile()));
    // Set file A (generation 1), then B (generation 2): if A's details arrive last, 1 no longer
    // matches 2 and they are dropped, leaving B's in place.
    if (!card || card->m_generation != generation)
        co_return;
    card->m_details = details;
    emit card->changed();
    emit card->loaded();
}

QVariantList DetailsCardModel::rows() const
{
    QVariantList rows;
    if (!shown())
        return rows;
    auto row = [&](const QString &label, const std::optional<QString> &value) {
        if (value)
            rows.append(QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), *value}});
    };
    auto date = [&](const std::optional<QDateTime> &instant) -> std::optional<QString> {
        return instant ? std::optional(m_calendar.abbreviated(*instant)) : std::nullopt;
    };
    row(QStringLiteral("From"), m_details->vendor);
    row(QStringLiteral("Number"), m_details->number);
    row(QStringLiteral("Amount"), m_details->amount);
    row(QStringLiteral("Dated"), date(m_details->date));
    row(QStringLiteral("Due"), date(m_details->due));
    row(QStringLiteral("Runs out"), date(m_details->expires));
    return rows;
}

std::optional<Reminders::Reminder> DetailsCardModel::reminder() const
{
    // Worked out anew at each call against the current clock, so the button, its help and
    // remindNow() follow the same rule, and an offer can lapse while the card stays open.
    if (!m_details || !m_url.isLocalFile())
        return std::nullopt;
    return Reminders::title(*m_details, FileUrl::fromPath(m_url.toLocalFile()), m_clock(), m_calendar);
}

QString DetailsCardModel::reminderHelp() const
{
    const auto drawn = reminder();
    return drawn ? QStringLiteral("“%1” in Reminders, on %2").arg(drawn->title, m_calendar.abbreviated(drawn->date))
                 : QString();
}

void DetailsCardModel::remind()
{
    // Dropping the returned task doesn't cancel it; the coroutine runs on and reports through
    // changed() and remindDone().
    remindNow();
}

QCoro::Task<> DetailsCardModel::remindNow()
{
    const auto drawn = reminder();
    // Any outcome told, a failure too, ends further tries until setUrl() clears it for another
    // file.
    if (!drawn || !m_reminded.isEmpty())
        co_return;
    QPointer<DetailsCardModel> self(this);
    const quint64 generation = m_generation;
    const Reminders::Added added = co_await Reminders::add(
        drawn->title, drawn->date, FileUrl::fromPath(m_url.toLocalFile()), m_reads.consent, m_clock(), m_calendar);
    // When the card shows another file by now, the outcome isn't told on it, and remindDone()
    // stays silent.
    if (!self || self->m_generation != generation)
        co_return;
    // A due moment in the result marks success and is the one named in the sentence; without it
    // the problem text is shown instead.
    self->m_remindedOk = added.due.has_value();
    self->m_reminded = added.due ? QStringLiteral("In Reminders for %1.").arg(self->m_calendar.abbreviated(*added.due))
                                 : added.problem;
    emit self->changed();
    emit self->remindDone();
}

} // namespace pellam
