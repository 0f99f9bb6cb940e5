// E-books (".epub"): title, author and the text of the first document in reading order.
#include "Reading/Documents/BookReading.h"

#include "Reading/Documents/MarkupText.h"
#include "Reading/Documents/TextReading.h"
#include "Reading/Documents/ZipReader.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::BookReading {
namespace {

// The searches below stand for the patterns full-path="([^"]+)", <itemref[^>]*idref="([^"]+)",
// <item[^>]*id="ID"[^>]*> and href="([^"]+)", scanned in linear time instead of backtracking over hostile entries.

struct Found
{
    qsizetype start = 0; // the whole match
    qsizetype end = 0;
    QString captured;
};

// `literal` followed by at least one character other than a double quote, then a double quote.
std::optional<Found> quotedAfter(const QString &text, const QString &literal)
{
    for (qsizetype at = text.indexOf(literal); at >= 0; at = text.indexOf(literal, at + 1)) {
        const qsizetype open = at + literal.size();
        const qsizetype close = text.indexOf(u'"', open);
        if (close < 0)
            return std::nullopt;
        if (close > open)
            return Found{at, close + 1, text.sliced(open, close - open)};
    }
    return std::nullopt;
}

// The first "<itemref" whose attributes, before its first ">", hold idref="…" (the last such attribute wins).
std::optional<Found> firstItemRef(const QString &opf)
{
    const QString opening = u"<itemref"_s;
    const QString attribute = u"idref=\""_s;
    for (qsizetype at = opf.indexOf(opening); at >= 0;) {
        const qsizetype from = at + opening.size();
        const qsizetype close = opf.indexOf(u'>', from);
        // Searched within the opening only, so that openings without the attribute cost no more than their length.
        const QStringView attributes = QStringView(opf).sliced(from, (close < 0 ? opf.size() : close) - from);
        for (qsizetype found = attributes.lastIndexOf(attribute); found >= 0;
             found = found > 0 ? attributes.lastIndexOf(attribute, found - 1) : -1) {
            const qsizetype valueStart = from + found + attribute.size();
            const qsizetype quote = opf.indexOf(u'"', valueStart);
            if (quote > valueStart)
                return Found{at, quote + 1, opf.sliced(valueStart, quote - valueStart)};
        }
        // Later openings before this ">" see only a part of the same attributes: they fail alike.
        if (close < 0)
            break;
        at = opf.indexOf(opening, close + 1);
    }
    return std::nullopt;
}

// The match of the item reference with everything up to the last idref=" of each of its lines, and every double
// quote, removed: the item's id.
QString itemId(const QString &match)
{
    QString id;
    qsizetype lineStart = 0;
    for (qsizetype at = 0; at <= match.size(); ++at) {
        const bool lineEnds = at == match.size() || match.at(at) == u'\n' || match.at(at) == u'\r' ||
                              match.at(at) == u'\u2028' || match.at(at) == u'\u2029' || match.at(at) == u'\u0085';
        if (!lineEnds)
            continue;
        const QStringView line = QStringView(match).sliced(lineStart, at - lineStart);
        const qsizetype last = line.lastIndexOf(u"idref=\"");
        id += last < 0 ? line : line.sliced(last + 7);
        if (at < match.size())
            id += match.at(at);
        lineStart = at + 1;
    }
    return id.remove(u'"');
}

// The first "<item" element whose attributes hold id="`id`", up to the ">" that closes it. One pass: the place of
// the attribute found for one opening holds for the openings after it until they pass it.
std::optional<QString> itemElement(const QString &opf, const QString &id)
{
    const QString opening = u"<item"_s;
    const QString attribute = u"id=\""_s + id + u'"';
    qsizetype found = -1;
    for (qsizetype at = opf.indexOf(opening); at >= 0;) {
        const qsizetype close = opf.indexOf(u'>', at + opening.size());
        if (close < 0)
            return std::nullopt;
        if (found < at + opening.size())
            found = opf.indexOf(attribute, at + opening.size());
        if (found < 0)
            return std::nullopt; // nor in any later opening
        if (found <= close) {
            const qsizetype end = opf.indexOf(u'>', found + attribute.size());
            return end < 0 ? std::nullopt : std::optional(opf.sliced(at, end + 1 - at));
        }
        at = opf.indexOf(opening, close + 1);
    }
    return std::nullopt;
}

std::optional<QString> entryAsText(const ZipReader &zip, const QString &name)
{
    const auto bytes = zip.read(name);
    return bytes ? std::optional(MarkupText::entryText(*bytes)) : std::nullopt;
}

std::optional<QString> packagePath(const ZipReader &zip, const OperationContext &context)
{
    const QString container = entryAsText(zip, u"META-INF/container.xml"_s).value_or(QString());
    if (const auto found = quotedAfter(container, u"full-path=\""_s))
        return found->captured;
    for (const QString &name : zip.names()) {
        if (context.isCancelled())
            return std::nullopt;
        if (name.endsWith(u".opf"))
            return name;
    }
    return std::nullopt;
}

QString firstChapter(const ZipReader &zip, const QString &opf, const QString &package, const OperationContext &context)
{
    if (context.isCancelled())
        return {};
    const auto reference = firstItemRef(opf);
    if (!reference)
        return {};
    const auto item = itemElement(opf, itemId(opf.sliced(reference->start, reference->end - reference->start)));
    const auto href = item ? quotedAfter(*item, u"href=\""_s) : std::nullopt;
    if (!href)
        return {};
    const qsizetype slash = package.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QString() : package.first(slash);
    const QString name = folder.isEmpty() ? href->captured : folder + u'/' + href->captured;
    return entryAsText(zip, name).value_or(QString());
}

} // namespace

std::optional<FileContent> book(const FileUrl &url, OperationContext context)
{
    const auto zip = ZipReader::open(url);
    if (!zip)
        return std::nullopt;
    const auto package = packagePath(*zip, context);
    const auto opf = package ? entryAsText(*zip, *package) : std::nullopt;
    if (!opf)
        return std::nullopt;

    FileContent content;
    const QStringList titles = MarkupText::texts(*opf, u"title"_s);
    const QStringList creators = MarkupText::texts(*opf, u"creator"_s);
    QStringList lines;
    if (!titles.isEmpty()) {
        content.documentTitle = titles.first();
        lines.append(titles.first());
    }
    if (!creators.isEmpty())
        lines.append(u"by "_s + creators.first());
    lines.append(TextReading::stripTags(firstChapter(*zip, *opf, *package, context)));
    content.text = lines.join(u'\n');
    return content;
}

} // namespace pellam::BookReading
