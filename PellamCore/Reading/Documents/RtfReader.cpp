// The plain text of RTF documents and RTFD folders, by a small reader of our own.
#include "Reading/Documents/RtfReader.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <unicode/ucnv.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace pellam::RtfReader {

namespace {

// Destinations whose groups hold no text of the document.
const QSet<QByteArray> &skippedDestinations()
{
    static const QSet<QByteArray> names{
        "fonttbl",           "colortbl",  "stylesheet", "info",    "pict",     "nonshppict", "listtable",
        "listoverridetable", "revtbl",    "rsidtbl",    "filetbl", "xmlnstbl", "themedata",  "colorschememapping",
        "latentstyles",      "datastore", "generator",  "fldinst", "objdata",  "objclass",   "header",
        "headerl",           "headerr",   "headerf",    "footer",  "footerl",  "footerr",    "footerf",
        "private",
    };
    return names;
}

// Control words that stand for one character of text.
const QHash<QByteArray, QString> &namedCharacters()
{
    static const QHash<QByteArray, QString> names{
        {"par", u"\n"_s},           {"line", u"\n"_s},        {"sect", u"\n"_s},        {"page", u"\n"_s},
        {"row", u"\n"_s},           {"tab", u"\t"_s},         {"cell", u"\t"_s},        {"emdash", u"\u2014"_s},
        {"endash", u"\u2013"_s},    {"emspace", u"\u2003"_s}, {"enspace", u"\u2002"_s}, {"qmspace", u"\u2005"_s},
        {"bullet", u"\u2022"_s},    {"lquote", u"\u2018"_s},  {"rquote", u"\u2019"_s},  {"ldblquote", u"\u201C"_s},
        {"rdblquote", u"\u201D"_s}, {"zwj", u"\u200D"_s},     {"zwnj", u"\u200C"_s},    {"ltrmark", u"\u200E"_s},
        {"rtlmark", u"\u200F"_s},
    };
    return names;
}

struct ConverterClose
{
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterClose>;

// A converter for a Windows or DOS code page number, trying the names ICU knows them by.
Converter converterFor(int codePage)
{
    const QList<QByteArray> names = codePage == 10000 ? QList<QByteArray>{"macintosh"}
                                                      : QList<QByteArray>{"cp" + QByteArray::number(codePage),
                                                                          "windows-" + QByteArray::number(codePage),
                                                                          "ibm-" + QByteArray::number(codePage)};
    for (const QByteArray &name : names) {
        UErrorCode status = U_ZERO_ERROR;
        Converter converter(ucnv_open(name.constData(), &status));
        if (U_SUCCESS(status) && converter)
            return converter;
    }
    UErrorCode status = U_ZERO_ERROR;
    return Converter(ucnv_open("windows-1252", &status));
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Design: one pass over the bytes with an explicit stack of groups (no recursion, so deep nesting costs only
// memory).
//  1. A group inherits its parent's state; "{" pushes, "}" pops (a stray "}" is ignored).
//  2. A group is skipped when it starts with "\*" or with a destination of skippedDestinations(); everything
//     inside it, nested groups too, is read over without text.
//  3. Bytes of "\'hh" and raw bytes above 127 gather in `m_pending` and are decoded together with the code page
//     before any other text is added, so that multi-byte code pages decode whole characters.
//  4. After "\uN" the next `fallback` characters (a byte, a "\'hh" or a control word each count one) are dropped;
//     the end of the group also ends the count.
//  5. The pass ends once the text holds mostTextCharacters; what pending bytes decode past that is cut.
class Parser
{
public:
    explicit Parser(QByteArrayView bytes) : m_bytes(bytes) {}

    QString run()
    {
        while (m_at < m_bytes.size() && m_text.size() < mostTextCharacters) {
            const char c = m_bytes[m_at++];
            switch (c) {
            case '{':
                m_groups.push_back(m_groups.back());
                m_groups.back().fresh = true;
                m_skipping = 0;
                break;
            case '}':
                flush();
                if (m_groups.size() > 1)
                    m_groups.pop_back();
                m_skipping = 0;
                break;
            case '\\':
                controlSequence();
                m_groups.back().fresh = false;
                break;
            case '\r':
            case '\n':
                break;
            default:
                m_groups.back().fresh = false;
                character(c);
                break;
            }
        }
        flush();
        m_text.truncate(mostTextCharacters);
        return m_text;
    }

private:
    struct Group
    {
        int fallback = 1;
        bool skipped = false;
        bool fresh = true;
    };

    Group &group() { return m_groups.back(); }

    // Counts one character against a pending "\uN" fallback; true when it is to be dropped.
    bool fallsBack()
    {
        if (m_skipping == 0)
            return false;
        --m_skipping;
        return true;
    }

    void character(char c)
    {
        if (group().skipped || fallsBack())
            return;
        if (static_cast<unsigned char>(c) >= 0x80) {
            m_pending.append(c);
            return;
        }
        flush();
        m_text.append(QChar::fromLatin1(c));
    }

    void text(const QString &piece)
    {
        if (group().skipped || fallsBack())
            return;
        flush();
        m_text.append(piece);
    }

    void controlSequence()
    {
        if (m_at >= m_bytes.size())
            return;
        const char c = m_bytes[m_at];
        if (!isLetter(c)) {
            ++m_at;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_at;
        while (m_at < m_bytes.size() && isLetter(m_bytes[m_at]) && m_at - start < 32)
            ++m_at;
        // Not copied: control words are most of a document's bytes.
        const QByteArray word = QByteArray::fromRawData(m_bytes.data() + start, m_at - start);
        std::optional<int> parameter;
        bool negative = false;
        if (m_at < m_bytes.size() && m_bytes[m_at] == '-' && m_at + 1 < m_bytes.size() && isDigit(m_bytes[m_at + 1])) {
            negative = true;
            ++m_at;
        }
        if (m_at < m_bytes.size() && isDigit(m_bytes[m_at])) {
            long long value = 0;
            for (int digits = 0; m_at < m_bytes.size() && isDigit(m_bytes[m_at]); ++m_at, ++digits) {
                if (digits < 10)
                    value = value * 10 + (m_bytes[m_at] - '0');
            }
            parameter = int(negative ? -value : value);
        }
        if (m_at < m_bytes.size() && m_bytes[m_at] == ' ')
            ++m_at;
        controlWord(word, parameter);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            const int high = m_at < m_bytes.size() ? hexValue(m_bytes[m_at]) : -1;
            const int low = m_at + 1 < m_bytes.size() ? hexValue(m_bytes[m_at + 1]) : -1;
            if (high < 0 || low < 0)
                return;
            m_at += 2;
            if (group().skipped || fallsBack())
                return;
            m_pending.append(char(high * 16 + low));
            return;
        }
        case '*':
            group().skipped = true;
            return;
        case '~':
            text(u"\u00A0"_s);
            return;
        case '_':
            text(u"\u2011"_s);
            return;
        case '\r':
        case '\n':
            text(u"\n"_s);
            return;
        case '\\':
        case '{':
        case '}':
            text(QString(QChar::fromLatin1(c)));
            return;
        default: // "\-" optional hyphen, "\|" and "\:" formula marks: nothing to show
            fallsBack();
            return;
        }
    }

    void controlWord(const QByteArray &word, std::optional<int> parameter)
    {
        if (group().fresh && skippedDestinations().contains(word)) {
            group().skipped = true;
            return;
        }
        if (word == "bin") {
            m_at = std::min(m_bytes.size(), m_at + std::max(0, parameter.value_or(0)));
            return;
        }
        if (word == "u" && parameter) {
            if (group().skipped || fallsBack())
                return;
            flush();
            m_text.append(QChar(char16_t(*parameter < 0 ? *parameter + 65536 : *parameter)));
            m_skipping = group().fallback;
            return;
        }
        if (word == "uc") {
            group().fallback = std::max(0, parameter.value_or(1));
            return;
        }
        if (word == "ansicpg" && parameter)
            return setCodePage(*parameter);
        if (word == "ansi")
            return setCodePage(1252);
        if (word == "mac")
            return setCodePage(10000);
        if (word == "pc")
            return setCodePage(437);
        if (word == "pca")
            return setCodePage(850);
        if (const auto named = namedCharacters().find(word); named != namedCharacters().end())
            return text(*named);
        fallsBack();
    }

    void setCodePage(int codePage)
    {
        flush();
        if (codePage != m_codePage || !m_converter) {
            m_codePage = codePage;
            m_converter.reset();
        }
    }

    void flush()
    {
        if (m_pending.isEmpty())
            return;
        if (!m_converter)
            m_converter = converterFor(m_codePage);
        if (!m_converter) {
            m_text.append(QString::fromLatin1(m_pending));
            m_pending.clear();
            return;
        }
        QString decoded(m_pending.size() * 2 + 2, Qt::Uninitialized);
        UErrorCode status = U_ZERO_ERROR;
        const int32_t length =
            ucnv_toUChars(m_converter.get(), reinterpret_cast<UChar *>(decoded.data()), int32_t(decoded.size()),
                          m_pending.constData(), int32_t(m_pending.size()), &status);
        m_text.append(U_SUCCESS(status) ? decoded.left(length) : QString::fromLatin1(m_pending));
        m_pending.clear();
    }

    QByteArrayView m_bytes;
    qsizetype m_at = 0;
    std::vector<Group> m_groups{Group{}};
    int m_skipping = 0;
    int m_codePage = 1252;
    Converter m_converter;
    QByteArray m_pending;
    QString m_text;
};

} // namespace

std::optional<QString> plainText(QByteArrayView document)
{
    if (!document.startsWith("{\\rtf"))
        return std::nullopt;
    return Parser(document).run();
}

std::optional<QString> plainText(const BoundedFile &file)
{
    const auto bytes = file.read(0, mostDocumentBytes);
    return bytes ? plainText(QByteArrayView(*bytes)) : std::nullopt;
}

std::optional<QString> plainText(const FileUrl &url)
{
    const bool folder = QFileInfo(url.path()).isDir();
    const auto file =
        folder ? BoundedFile::open(url.appending(u"TXT.rtf"_s), Links::dontFollow) : BoundedFile::open(url);
    return file ? plainText(*file) : std::nullopt;
}

} // namespace pellam::RtfReader
