// Preferences in a QSettings file of our own format, so a Boolean stays a Boolean and a list stays a list.
#include "Platform/UserDefaults.h"

#include "Foundation/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// Each of these types is written as a JSON double, so an Int read back from the file is a Double,
// and whole numbers beyond 2^53 may lose their last digits.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// The one gate for both directions: object() hides what fails it and set() refuses it. An invalid
// QVariant and a raw QJsonValue both fail.
bool isKept(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QDateTime:
    case QMetaType::QByteArray:
        return true;
    default:
        return isNumber(value);
    }
}

// A list whose members are all strings; nothing for any other list.
std::optional<QStringList> stringList(const QJsonArray &array)
{
    QStringList strings;
    for (const QJsonValue &member : array) {
        // One member of another type rejects the whole list, so ["a", 1] stays raw JSON rather
        // than losing the 1; an empty array still becomes an empty list.
        if (!member.isString())
            return std::nullopt;
        strings.append(member.toString());
    }
    return strings;
}

// A stored value in its kept type; anything else stays the raw JSON value, which reads as absent but is written back.
QVariant decoded(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return value.toString();
    if (value.isArray()) {
        if (const auto strings = stringList(value.toArray()))
            return *strings;
    }
    // A tag counts only as the sole key. An object with a second key falls through to the raw
    // value, so that nothing in it is lost at the next write.
    if (value.isObject() && value.toObject().size() == 1) {
        const QJsonObject tagged = value.toObject();
        if (tagged.value("date"_L1).isString()) {
            const QDateTime date = QDateTime::fromString(tagged.value("date"_L1).toString(), Qt::ISODateWithMs);
            // Text that is no date falls through too, and is written back as it was.
            if (date.isValid())
                return date;
        }
        // {"data": "aGk="} reads as the two bytes "hi".
        if (tagged.value("data"_L1).isString())
            return QByteArray::fromBase64(tagged.value("data"_L1).toString().toLatin1());
    }
    return QVariant::fromValue(value);
}

// The inverse of decoded().
QJsonValue encodedValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QStringList:
        return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QDateTime:
        // The moment is kept but not its time zone: 14:00 at +02:00 is written as 12:00:00.000Z
        // and reads back as UTC.
        return QJsonObject{{"date"_L1, value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QByteArray:
        return QJsonObject{{"data"_L1, QString::fromLatin1(value.toByteArray().toBase64())}};
    default:
        if (isNumber(value))
            return value.toDouble();
        // Only the raw JSON that decoded() wrapped is expected here; unwrapping it carries entries
        // of unknown shape through a rewrite.
        return value.value<QJsonValue>();
    }
}

// Parses the whole text before touching the map, so a file that fails adds no keys. False makes
// QSettings report a format error.
bool readFile(QIODevice &device, QSettings::SettingsMap &map)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(device.readAll(), &error);
    if (!document.isObject()) {
        qCWarning(logPlatform) << "preferences file unreadable:" << error.errorString();
        return false;
    }
    const QJsonObject object = document.object();
    // Only the top level becomes keys; a nested object is one value.
    for (auto entry = object.begin(); entry != object.end(); ++entry)
        map.insert(entry.key(), decoded(entry.value()));
    return true;
}

bool writeFile(QIODevice &device, const QSettings::SettingsMap &map)
{
    QJsonObject object;
    for (auto entry = map.begin(); entry != map.end(); ++entry)
        object.insert(entry.key(), encodedValue(entry.value()));
    return device.write(QJsonDocument(object).toJson(QJsonDocument::Indented)) >= 0;
}

QSettings::Format format()
{
    // registerFormat() uses up one of Qt's 16 custom formats at each call, so the static registers
    // once for the whole process.
    static const QSettings::Format registered = QSettings::registerFormat(u"conf"_s, readFile, writeFile);
    return registered;
}

// Compares the exact type because QVariant would otherwise convert: the string "true" must not
// read as a Boolean.
template <typename T> std::optional<T> typed(const QVariant &value, QMetaType::Type type)
{
    if (value.typeId() != type)
        return std::nullopt;
    return value.value<T>();
}

} // namespace

UserDefaults::UserDefaults(const QString &file) : m_settings(std::make_unique<QSettings>(file, format())) {}

// Defined here, where QSettings is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
UserDefaults::~UserDefaults() = default;

QString UserDefaults::fileOf(const QString &name)
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/Pellam/"_s + name + u".conf"_s;
}

QString UserDefaults::file() const
{
    return m_settings->fileName();
}

QVariant UserDefaults::object(const QString &key) const
{
    const QVariant value = m_settings->value(key);
    return isKept(value) ? value : QVariant();
}

std::optional<bool> UserDefaults::boolean(const QString &key) const
{
    return typed<bool>(object(key), QMetaType::Bool);
}

std::optional<double> UserDefaults::number(const QString &key) const
{
    const QVariant value = object(key);
    // Not typed<double>(): a number just set may still be an Int in memory, while one from the
    // file is a Double. A Boolean gives nothing, not 1.
    if (!isNumber(value))
        return std::nullopt;
    return value.toDouble();
}

std::optional<QString> UserDefaults::string(const QString &key) const
{
    return typed<QString>(object(key), QMetaType::QString);
}

std::optional<QStringList> UserDefaults::strings(const QString &key) const
{
    return typed<QStringList>(object(key), QMetaType::QStringList);
}

std::optional<QDateTime> UserDefaults::date(const QString &key) const
{
    return typed<QDateTime>(object(key), QMetaType::QDateTime);
}

std::optional<QByteArray> UserDefaults::data(const QString &key) const
{
    return typed<QByteArray>(object(key), QMetaType::QByteArray);
}

void UserDefaults::set(const QString &key, const QVariant &value)
{
    // Checked before the store is touched, so a refused value leaves the key's former one in
    // place.
    if (!isKept(value)) {
        qCWarning(logPlatform) << "preference" << key << "not stored: a" << value.typeName() << "can't be kept";
        return;
    }
    m_settings->setValue(key, value);
    write();
}

void UserDefaults::remove(const QString &key)
{
    // QSettings also removes the keys below this one: removing "window" takes "window/size" with
    // it.
    m_settings->remove(key);
    write();
}

QVariantMap UserDefaults::domain() const
{
    QVariantMap values;
    for (const QString &key : m_settings->allKeys()) {
        // Reads through object(), so raw entries that are kept in the file are left out here.
        if (const QVariant value = object(key); value.isValid())
            values.insert(key, value);
    }
    return values;
}

void UserDefaults::sync()
{
    // Also writes out changes still pending; unlike write(), it logs no failure.
    m_settings->sync();
}

void UserDefaults::write()
{
    QDir().mkpath(QFileInfo(file()).absolutePath());
    // Without this call QSettings would save later, from the event loop or its destructor, and the
    // status below would not yet tell of a failed write.
    m_settings->sync();
    if (m_settings->status() != QSettings::NoError)
        qCWarning(logPlatform) << "preferences not written to" << file() << "status" << m_settings->status();
}

} // namespace pellam
