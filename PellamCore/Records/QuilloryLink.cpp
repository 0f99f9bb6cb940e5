// Building and reading "quillory" links, with a percent-encoding that gives back any absolute path unchanged.
#include "Records/QuilloryLink.h"

#include <QStringDecoder>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pellam::QuilloryLink {
namespace {

// Turns an action and a list of files into one line of text and back. make() writes scheme, host
// and a "path" item per file through encoded(); read() walks the text in that same order, finds
// the action by its host and hands the query items to fileOf(), which undoes the escapes with
// decoded(). No state is kept between calls. A bad query item is dropped by itself, while a wrong
// scheme or host, or a link left without files, drops the whole link.
constexpr std::array<const char *, Action::count> hosts{"rename", "rename-now", "sort", "why"};
const QString pathItem = u"path"_s;

bool keptAsIs(char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~' || byte == '/';
}

// Works on UTF-8 bytes, not characters, so one character can give several escapes: "é" is the
// bytes C3 A9 and becomes "%C3%A9".
QString encoded(const QString &value)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    QString text;
    for (const char byte : value.toUtf8()) {
        if (keptAsIs(byte)) {
            text += QLatin1Char(byte);
        } else {
            // Where char is signed, C3 would be negative and the shift below would index in front
            // of the digits.
            const auto code = static_cast<unsigned char>(byte);
            text += QLatin1Char('%');
            text += QLatin1Char(digits[code >> 4]);
            text += QLatin1Char(digits[code & 0xF]);
        }
    }
    return text;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Percent escapes undone; "+" stays "+". Nothing for a broken escape or bytes that aren't UTF-8.
std::optional<QString> decoded(QStringView text)
{
    QByteArray bytes;
    qsizetype plainStart = 0;
    for (qsizetype index = text.indexOf(u'%'); index >= 0; index = text.indexOf(u'%', plainStart)) {
        // Both digits must lie inside the text: for "%4" the test is 0 + 2 < 2, which fails and
        // gives -1. The second digit is read only after the first has proved good.
        const int high = index + 2 < text.size() ? hexValue(text[index + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[index + 2]) : -1;
        if (low < 0)
            return std::nullopt;
        bytes += text.mid(plainStart, index - plainStart).toUtf8();
        // "%2F" gives 2 * 16 + 15 = 47, the byte of "/".
        bytes += char(high * 16 + low);
        plainStart = index + 3;
    }
    bytes += text.mid(plainStart).toUtf8();
    // Decoding waits for all the bytes, because one character may be spread over several escapes.
    // Stateless makes a sequence cut off at the end an error instead of something held back for a
    // next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString value = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return value;
}

// The file of one query item, when it is a "path" item holding an absolute path that names a file.
std::optional<FileUrl> fileOf(QStringView item)
{
    const qsizetype equals = item.indexOf(u'=');
    // The split is at the first "=", so a further bare "=" stays in the path. The item's name is
    // unescaped too, so "p%61th" also counts as "path".
    if (equals < 0 || decoded(item.left(equals)) != pathItem)
        return std::nullopt;
    const std::optional<QString> path = decoded(item.mid(equals + 1));
    if (!path || !path->startsWith(u'/') || path->contains(QChar(u'\0')))
        return std::nullopt;
    return FileUrl::fromPath(*path);
}

} // namespace

const char *Action::rawName(Value value)
{
    // Indexed by the enum value, so the hosts must stand in the order of ActionCases.
    return hosts[value];
}

std::optional<QString> make(Action action, const QList<FileUrl> &files)
{
    if (files.isEmpty())
        return std::nullopt;
    QStringList items;
    for (const FileUrl &file : files)
        items.append(pathItem + u'=' + encoded(file.path()));
    return QString(scheme) + u"://"_s + action.rawValue() + u'?' + items.join(u'&');
}

std::optional<Request> read(const QString &link)
{
    const QString prefix = QString(scheme) + u"://"_s;
    if (!link.startsWith(prefix, Qt::CaseSensitive))
        return std::nullopt;
    QStringView rest = QStringView(link).mid(prefix.size());
    // The fragment goes first, so that a "?" behind a "#" isn't taken for the start of the query.
    const qsizetype fragment = rest.indexOf(u'#');
    if (fragment >= 0)
        rest = rest.left(fragment);
    qsizetype hostEnd = 0;
    while (hostEnd < rest.size() && rest[hostEnd] != u'/' && rest[hostEnd] != u'?')
        ++hostEnd;
    const std::optional<Action> action = Action::fromRawValue(rest.left(hostEnd));
    if (!action)
        return std::nullopt;
    const qsizetype question = rest.indexOf(u'?', hostEnd);
    if (question < 0)
        return std::nullopt;

    Request request{*action, {}};
    // Splitting comes before unescaping, so a "%26" inside a path can't break its item in two.
    for (const QStringView item : rest.mid(question + 1).split(u'&')) {
        if (const std::optional<FileUrl> file = fileOf(item))
            request.files.append(*file);
    }
    if (request.files.isEmpty())
        return std::nullopt;
    return request;
}

} // namespace pellam::QuilloryLink
