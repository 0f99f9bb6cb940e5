// Calendar files (iCalendar) and contact cards (vCard): their content lines and the fields the engine names by.
#include "Reading/Documents/CalendarReading.h"

#include "Foundation/UnicodeText.h"
#include "Platform/BoundedFile.h"
#include "Reading/Documents/MarkupText.h"
#include "Reading/Documents/TextReading.h"

#include <QStringDecoder>

using namespace Qt::Literals::StringLiterals;

namespace pellam::CalendarReading {
namespace {

// Turns a calendar or contact file into a flat list of name and value pairs, from which calendar()
// and contact() pick what they need. Both go through fields(), which decodes, unfolds and splits
// the text. The list keeps the file's order and the lookup stops at the first match, so with
// several events or cards the earliest line of a name counts.
std::optional<QString> firstValue(const QList<Field> &list, const QString &name)
{
    for (const Field &field : list) {
        if (field.first == name)
            return field.second;
    }
    return std::nullopt;
}

// The file's text when its bytes are UTF-8; a file larger than the bytes read is judged by those, a character cut
// at their end not counting against it.
std::optional<QString> utf8Text(const FileUrl &url)
{
    const auto file = BoundedFile::open(url);
    const auto bytes = file ? file->read(0, mostFieldBytes) : std::nullopt;
    if (!bytes)
        return std::nullopt;
    // The whole file was read here, so a character left incomplete at the end is a real error, not
    // the effect of the cut.
    if (file->size() <= mostFieldBytes)
        return MarkupText::strictUtf8(*bytes);
    QStringDecoder decoder(QStringConverter::Utf8); // keeps a character cut at the end pending, not an error
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QList<Field> fields(const FileUrl &url)
{
    const auto read = utf8Text(url);
    if (!read)
        return {};
    QString text = leadingGraphemes(*read, mostFieldCharacters);
    // Line ends come first: a fold written as CRLF and a space matches only once it is a bare line
    // feed and a space. Unfolding must precede the split, or the continued part would be taken for
    // a line of its own.
    text.replace(u"\r\n"_s, u"\n"_s).replace(u"\n "_s, QString()).replace(u"\n\t"_s, QString());

    QList<Field> list;
    for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        // Parameters after the name are dropped: "dtstart;TZID=Europe/Paris:20240305T090000" is
        // listed as DTSTART with the value "20240305T090000".
        const QStringList pieces = line.first(colon).split(u';', Qt::SkipEmptyParts);
        QString value = line.sliced(colon + 1);
        value.replace(u"\\n"_s, u" "_s).replace(u"\\,"_s, u","_s);
        list.append({pieces.isEmpty() ? QString() : pieces.first().toUpper(), value});
    }
    return list;
}

std::optional<FileContent> calendar(const FileUrl &url)
{
    const QList<Field> list = fields(url);
    if (list.isEmpty())
        return std::nullopt;
    FileContent content;
    content.documentTitle = firstValue(list, u"SUMMARY"_s);
    QStringList lines;
    for (const char16_t *name : {u"SUMMARY", u"DESCRIPTION", u"LOCATION", u"ORGANIZER"}) {
        if (auto value = firstValue(list, QString::fromUtf16(name)))
            lines.append(*value);
    }
    content.text = lines.join(u'\n');
    const QString start = firstValue(list, u"DTSTART"_s).value_or(QString());
    // The slices need eight characters: "20240305T090000" adds "2024-03-05", and a shorter value
    // adds no date.
    if (start.size() > 7)
        content.text += u'\n' + start.first(4) + u'-' + start.sliced(4, 2) + u'-' + start.sliced(6, 2);
    return content;
}

std::optional<FileContent> contact(const FileUrl &url)
{
    const QList<Field> list = fields(url);
    const auto name = firstValue(list, u"FN"_s);
    // Without a name the card gives nothing, even if it holds other fields.
    if (!name || name->isEmpty())
        return std::nullopt;
    FileContent content;
    content.documentTitle = *name;
    QStringList lines{*name};
    for (const char16_t *field : {u"ORG", u"TITLE"}) {
        if (auto value = firstValue(list, QString::fromUtf16(field)))
            lines.append(*value);
    }
    content.text = lines.join(u'\n');
    return content;
}

} // namespace pellam::CalendarReading
