// The summary the desktop widgets show, and "widget.json", the file it travels in from the application.
#pragma once

#include "Foundation/FileUrl.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace pellam {

// A plain value. Only the application writes the file; the widgets program reads it at any time from its own
// process, and the atomic replacement gives it the old file or the new one, never part of one.
struct WidgetSnapshot
{
    // One bill or renewal coming up.
    struct Due
    {
        QString title;
        std::optional<QString> amount = std::nullopt; // as read from the paper, with its currency sign
        QDateTime date;

        // The identity in lists: the title followed by the date's default text.
        QString id() const;
        // Dates compare to the millisecond, so a fraction of a second the file drops makes two items differ.
        friend bool operator==(const Due &, const Due &) = default;
    };

    qint64 waiting = 0;
    qint64 sortedToday = 0;
    qint64 sortedThisWeek = 0;
    QList<Due> comingUp; // earliest first; the writer keeps at most 8

    friend bool operator==(const WidgetSnapshot &, const WidgetSnapshot &) = default;

    // "widget.json" in the support folder: $XDG_DATA_HOME/Pellam when that is set to an absolute path, else
    // ~/.local/share/Pellam of the home folder the password database gives the process's user (the HOME variable
    // when it gives none). Worked out afresh at each call.
    static FileUrl file();

    // The snapshot in the file; nothing when it is missing, unreadable, not JSON, lacks a required key, holds a value
    // of the wrong type or a date that doesn't parse. Any thread.
    static std::optional<WidgetSnapshot> load(const FileUrl &from);
    // Writes the snapshot over the file in one step, mode 0600, making its missing folders with mode 0700 first.
    // Reports nothing: a failure leaves the old file (or none) and one log line. Any thread, one writer at a time.
    void save(const FileUrl &to) const;

    // The compact JSON of the file, dates as ISO 8601 in UTC to the whole second with "Z".
    QByteArray encoded() const;
    // Decoding by the rules of load().
    static std::optional<WidgetSnapshot> decoded(const QByteArray &json);

    // A fixed summary for previews, its dates counted from its first use; made once, safely from any thread.
    static const WidgetSnapshot &sample();
};

// ISO 8601 date-times as the file holds them: "2024-03-05T10:20:30Z". Reading takes whole seconds only, with "Z" or
// an offset "+hh:mm"; anything else (a fraction, a missing zone, a day that doesn't exist) gives nothing.
QString isoDateText(const QDateTime &date);
std::optional<QDateTime> isoDate(const QString &text);

} // namespace pellam
