// Coding the widget summary, and its file.
#include "WidgetSnapshot.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pellam {
namespace {

// Codes the summary as compact JSON, decodes it again, and moves it to and from its file. Saving
// runs from encoded() through a private folder to an atomic replacement; loading runs through
// decoded() and small typed getters that throw Broken on a bad value, so that one catch turns such
// failures into an empty result. Both directions share the key constants and the pair
// isoDateText() and isoDate(), so a changed key or date form also decides whether files already
// written can still be read.
Q_LOGGING_CATEGORY(logWidgets, "pellam.widgets")

const QString waitingKey = QStringLiteral("waiting");
const QString todayKey = QStringLiteral("sortedToday");
const QString weekKey = QStringLiteral("sortedThisWeek");
const QString comingUpKey = QStringLiteral("comingUp");
const QString titleKey = QStringLiteral("title");
const QString amountKey = QStringLiteral("amount");
const QString dateKey = QStringLiteral("date");

// The home folder of the password database's entry for this user; HOME when there is none.
QString homeFolder()
{
    // sysconf() gives -1 when the system names no limit; 16384 bytes are used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    // A user without an entry is no error: the call returns 0 and leaves `found` null, so both are
    // checked. The entry's strings lie in `buffer`, hence the folder is turned into a QString of
    // its own before returning.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir)
        return QFile::decodeName(found->pw_dir);
    return qEnvironmentVariable("HOME");
}

// Thrown inside decoding for any value that breaks the format.
struct Broken
{
};

qint64 integer(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    const double number = value.toDouble(std::nan(""));
    // A missing key or a non-number fails isDouble(), and 12.5 fails the trunc() test while 12.0
    // passes. The bound lies below 2^53 (about 9.007e15), up to which a double holds whole numbers
    // exactly, so the cast loses nothing. Negative numbers pass.
    if (!value.isDouble() || std::trunc(number) != number || std::abs(number) > 9.0e15)
        throw Broken{};
    return qint64(number);
}

QString text(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        throw Broken{};
    return value.toString();
}

WidgetSnapshot::Due decodedDue(const QJsonValue &value)
{
    if (!value.isObject())
        throw Broken{};
    const QJsonObject object = value.toObject();
    WidgetSnapshot::Due due{.title = text(object, titleKey)};
    const QJsonValue amount = object.value(amountKey);
    // An absent amount and an explicit null both mean none; any other type than a string, such as
    // a bare number, breaks the format.
    if (amount.isString())
        due.amount = amount.toString();
    else if (!amount.isNull() && !amount.isUndefined())
        throw Broken{};
    const auto date = isoDate(text(object, dateKey));
    if (!date)
        throw Broken{};
    due.date = *date;
    return due;
}

// Makes each missing folder of `folder`, from the top down, readable by this user only.
bool makePrivateFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    // Starting at 1 makes the first search begin at index 2, past the leading slash of an absolute
    // path: "/home/u/x" yields "/home", "/home/u", then the whole path, after which `next` is -1
    // and the loop ends.
    qsizetype next = 1;
    while (next >= 0) {
        next = clean.indexOf(u'/', next + 1);
        const QByteArray part = QFile::encodeName(next < 0 ? clean : clean.left(next));
        // A folder that already exists is accepted and keeps its mode; 0700 applies to the new
        // ones.
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    // EEXIST also comes up when a plain file has that name, so the last part still has to prove to
    // be a folder.
    return QFileInfo(clean).isDir();
}

} // namespace

QString WidgetSnapshot::Due::id() const
{
    return title + date.toString();
}

FileUrl WidgetSnapshot::file()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // An unset or empty variable is not an absolute path either, so it takes the same fallback as
    // a relative one.
    if (!QDir::isAbsolutePath(data))
        data = QDir(homeFolder()).filePath(QStringLiteral(".local/share"));
    return FileUrl::fromPath(QDir(data).filePath(QStringLiteral("Pellam/widget.json")));
}

QByteArray WidgetSnapshot::encoded() const
{
    QJsonArray items;
    for (const Due &due : comingUp) {
        QJsonObject item{{titleKey, due.title}, {dateKey, isoDateText(due.date)}};
        if (due.amount)
            item.insert(amountKey, *due.amount);
        items.append(item);
    }
    const QJsonObject object{
        {waitingKey, waiting}, {todayKey, sortedToday}, {weekKey, sortedThisWeek}, {comingUpKey, items}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<WidgetSnapshot> WidgetSnapshot::decoded(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Valid JSON with an array at the top is refused too.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    try {
        WidgetSnapshot snapshot{.waiting = integer(object, waitingKey),
                                .sortedToday = integer(object, todayKey),
                                .sortedThisWeek = integer(object, weekKey)};
        const QJsonValue items = object.value(comingUpKey);
        if (!items.isArray())
            return std::nullopt;
        // A bad item throws out of the loop, so it costs the whole snapshot rather than just
        // itself.
        for (const QJsonValue &item : items.toArray())
            snapshot.comingUp.append(decodedDue(item));
        return snapshot;
    } catch (const Broken &) {
        return std::nullopt;
    }
}

std::optional<WidgetSnapshot> WidgetSnapshot::load(const FileUrl &from)
{
    QFile file(from.path());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return decoded(file.readAll());
}

void WidgetSnapshot::save(const FileUrl &to) const
{
    const QByteArray data = encoded();
    // QSaveFile does not make folders, so this has to come before opening.
    if (!makePrivateFolder(to.parent().path())) {
        qCWarning(logWidgets) << "No folder for" << to.path() << ":" << std::strerror(errno);
        return;
    }
    QSaveFile file(to.path());
    // The order matters: the mode is narrowed before any data is written, and commit() puts the
    // temporary file in place of the old one only after a complete write. A failure at any step
    // skips the rest, and QSaveFile then discards the temporary file.
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                       file.write(data) == data.size() && file.commit();
    if (!saved)
        qCWarning(logWidgets) << "Widget summary not written:" << to.path() << file.errorString();
}

const WidgetSnapshot &WidgetSnapshot::sample()
{
    static const WidgetSnapshot sample = [] {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // The dates lie 2, 9 and 40 days ahead, so at first use the first item alone falls within
        // the 3 days of WidgetFaceText::isDueSoon(), and the last shows a row without an amount.
        return WidgetSnapshot{
            .waiting = 12,
            .sortedToday = 7,
            .sortedThisWeek = 34,
            .comingUp = {Due{.title = QStringLiteral("Pay MSEDCL"),
                             .amount = QStringLiteral("₹2,846.00"),
                             .date = now.addSecs(172800)},
                         Due{.title = QStringLiteral("Pay Figma, Inc."),
                             .amount = QStringLiteral("$45.00"),
                             .date = now.addSecs(777600)},
                         Due{.title = QStringLiteral("Renew passport"), .date = now.addSecs(3456000)}}};
    }();
    return sample;
}

QString isoDateText(const QDateTime &date)
{
    // The "Z" is added as plain text, so the conversion to UTC must come first. Milliseconds are
    // cut, not rounded: 30.999 seconds are written as 30.
    return date.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + u'Z';
}

std::optional<QDateTime> isoDate(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2}):(\d{2})(?:(Z)|([+-])(\d{2}):(\d{2}))$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const auto number = [&match](int group) { return match.capturedView(group).toInt(); };
    const QDate day(number(1), number(2), number(3));
    const QTime time(number(4), number(5), number(6));
    // The pattern checks only the digits' places; this turns away "2024-02-30" or an hour of 24.
    if (!day.isValid() || !time.isValid())
        return std::nullopt;
    int offset = 0;
    // Group 7 holds the "Z"; when it is empty, the match must have come through the offset in
    // groups 8 to 10.
    if (match.capturedView(7).isEmpty()) {
        if (number(9) > 23 || number(10) > 59)
            return std::nullopt;
        // "10:20:30+05:30" gives 5 * 3600 + 30 * 60 = 19800 seconds, and the result is 04:50:30 in
        // UTC.
        offset = (number(9) * 3600 + number(10) * 60) * (match.capturedView(8) == u"-" ? -1 : 1);
    }
    return QDateTime(day, time, Qt::OffsetFromUTC, offset).toUTC();
}

} // namespace pellam
