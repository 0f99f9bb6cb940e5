// What the key-details card of one file shows: its rows, its reminder and what became of "Remind Me".
#pragma once

#include "Model/Reminders.h"

#include "Foundation/FileUrl.h"
#include "Understanding/KeyDetails.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>

#include <functional>
#include <optional>

namespace pellam {

class Consent;

// Made by whoever shows the card, over what it reads, which must outlive it. Main thread only. Setting `url` starts a
// load: the card goes blank, then shows the file's details once they have been read; a load overtaken
// by a newer one is dropped. Nothing fails here: a refused or failed reminder is told in `reminded`.
class DetailsCardModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    // Details arrived and are worth showing.
    Q_PROPERTY(bool shown READ shown NOTIFY changed)
    // One {label, value} per present value: From, Number, Amount, Dated, Due, Runs out.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    // "Remind Me" is offered: the paper has something ahead and no reminder was tried yet.
    Q_PROPERTY(bool remindable READ remindable NOTIFY changed)
    // The button's help: "“<title>” in Reminders, on <date>".
    Q_PROPERTY(QString reminderHelp READ reminderHelp NOTIFY changed)
    // What became of the reminder: "In Reminders for <date>." or why it wasn't added; empty before.
    Q_PROPERTY(QString reminded READ reminded NOTIFY changed)
    // The reminder was added: `reminded` tells a success, not a failure.
    Q_PROPERTY(bool remindedOk READ remindedOk NOTIFY changed)

public:
    // The present moment and the user's calendar, read at each use (tests fix them).
    using Clock = std::function<QDateTime()>;

    // What the card reads: a file's key details (never failing: a file that can't be read gives the details of its
    // name alone), and the user's yes or no to reminders.
    struct Reads
    {
        std::function<QCoro::Task<KeyDetails>(FileUrl file)> details;
        Consent &consent;
    };

    explicit DetailsCardModel(
        Reads reads, Clock clock = [] { return QDateTime::currentDateTimeUtc(); },
        Reminders::Calendar calendar = Reminders::Calendar::user(), QObject *parent = nullptr);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    bool shown() const { return m_details && !m_details->isEmpty(); }
    QVariantList rows() const;
    bool remindable() const { return shown() && m_reminded.isEmpty() && reminder().has_value(); }
    QString reminderHelp() const;
    QString reminded() const { return m_reminded; }
    bool remindedOk() const { return m_remindedOk; }

    // Adds the reminder drawn on the card (asking the user first, once); `remindDone` when it was tried.
    Q_INVOKABLE void remind();
    // The same, for a caller that waits.
    QCoro::Task<> remindNow();

signals:
    void urlChanged();
    void changed();
    // The details of the current load arrived (empty ones too).
    void loaded();
    void remindDone();

private:
    static QCoro::Task<> load(QPointer<DetailsCardModel> card, quint64 generation);
    std::optional<Reminders::Reminder> reminder() const;

    Reads m_reads;
    Clock m_clock;
    Reminders::Calendar m_calendar;
    QUrl m_url;
    quint64 m_generation = 0;
    bool m_remindedOk = false;
    std::optional<KeyDetails> m_details;
    QString m_reminded;
};

} // namespace pellam
