// Wallet passes (".pkpass"): the organisation, a title and every label and value of the pass.
#include "Reading/Documents/PassReading.h"

#include "Foundation/UnicodeText.h"
#include "Reading/Documents/TextReading.h"
#include "Reading/Documents/ZipReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PassReading {
namespace {

std::optional<QString> textAt(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // A value of another type counts as missing, but an empty string counts as present.
    return value.isString() ? std::optional(value.toString()) : std::nullopt;
}

QString valueText(const QJsonValue &value)
{
    // Gives the text as it is, true as "1" and false as "0". Null, a missing value, a list and an
    // object give an empty string, which pass() drops from the line.
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? u"1"_s : u"0"_s;
    if (!value.isDouble())
        return {};
    const double number = value.toDouble();
    // Whole numbers are printed as integers, since the general format may switch to an exponent
    // for large ones; 12.5 takes that format and stays "12.5". The bound lies just under 2^53, up
    // to which a double holds every integer exactly, and keeps the cast within qint64.
    if (std::trunc(number) == number && std::abs(number) < 9.0e15)
        return QString::number(qint64(number));
    return QString::number(number, 'g', QLocale::FloatingPointShortest);
}

// The group's fields when it is a list of objects only; anything else counts as no fields.
QList<QJsonObject> fieldsOf(const QJsonValue &group)
{
    QList<QJsonObject> list;
    // toArray() gives an empty list for a missing group or one of another type, so pass() need not
    // check which groups a style has.
    for (const QJsonValue &item : group.toArray()) {
        if (!item.isObject())
            return {};
        list.append(item.toObject());
    }
    return list;
}

bool hasSeveralWords(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts).size() > 1;
}

} // namespace

std::optional<FileContent> pass(const FileUrl &url, OperationContext context)
{
    const auto zip = ZipReader::open(url);
    const auto bytes = zip ? zip->read(u"pass.json"_s) : std::nullopt;
    // No zip archive, no such entry and a failed read all end here alike.
    if (!bytes)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject root = document.object();
    const auto organisation = textAt(root, u"organizationName"_s);
    const auto description = textAt(root, u"description"_s);
    const auto logo = textAt(root, u"logoText"_s);

    FileContent content;
    content.sender = organisation;
    QStringList lines;
    for (const auto &present : {organisation, description, logo}) {
        if (present)
            lines.append(*present);
    }
    // A list and not a map, because its order is the order of the lines. The second text of each
    // pair becomes a line of its own, even when the style has no fields.
    static const QList<std::pair<QString, QString>> styles{{u"boardingPass"_s, u"Boarding pass"_s},
                                                           {u"eventTicket"_s, u"Event ticket"_s},
                                                           {u"coupon"_s, u"Coupon"_s},
                                                           {u"storeCard"_s, u"Store card"_s},
                                                           {u"generic"_s, u"Pass"_s}};
    static const QStringList groups{u"headerFields"_s, u"primaryFields"_s, u"secondaryFields"_s, u"auxiliaryFields"_s,
                                    u"backFields"_s};
    for (const auto &[key, label] : styles) {
        // Cancelling only ends the loop: the date, the title and the text below are still filled
        // in from what was gathered so far.
        if (context.isCancelled())
            break;
        if (!root.value(key).isObject())
            continue;
        const QJsonObject style = root.value(key).toObject();
        lines.append(label);
        for (const QString &group : groups) {
            for (const QJsonObject &field : fieldsOf(style.value(group))) {
                QStringList parts{textAt(field, u"label"_s).value_or(QString()), valueText(field.value(u"value"))};
                // Dropping empty parts before the join avoids a stray space: label "Gate" with
                // value 12 gives "Gate 12", and a value without a label stands alone.
                parts.removeAll(QString());
                lines.append(parts.join(u' '));
            }
        }
    }
    // The first ten characters of a date written like 2031-04-09T18:30+02:00 are the day,
    // 2031-04-09; the time is left out.
    if (const auto date = textAt(root, u"relevantDate"_s))
        lines.append(leadingGraphemes(*date, 10));

    // An organisation of several words is preferred as the title, while a one-word name gives way
    // to the description. With a one-word organisation and no description the title stays unset,
    // though the sender is still filled in.
    if (organisation && hasSeveralWords(*organisation))
        content.documentTitle = organisation;
    else if (description)
        content.documentTitle = description;
    content.text = lines.join(u'\n');
    return content;
}

} // namespace pellam::PassReading
