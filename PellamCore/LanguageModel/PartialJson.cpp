// A recursive reader that closes whatever is open where the text stops.
#include "LanguageModel/PartialJson.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PartialJson {
namespace {

// Reads the text once, left to right, with m_at as the only cursor: each read method starts there
// and leaves it behind what it took. Once m_stopped is set it stays set, so every enclosing loop
// ends and returns what it has gathered. For example, `{"a":[1,2` gives `{"a":[1]}`: the 2 touches
// the end of the text and is left out, then the array and the object close around the rest.
class Reader
{
public:
    explicit Reader(const QString &text) : m_text(text) {}

    // Text after the object's closing brace is not looked at.
    std::optional<QJsonObject> top()
    {
        skipSpace();
        if (!next(u'{'))
            return std::nullopt;
        return readObject();
    }

private:
    // Whether reading goes on: the text has more and nothing broken was met.
    bool going() const { return !m_stopped && m_at < m_text.size(); }

    void skipSpace()
    {
        while (m_at < m_text.size() &&
               (m_text[m_at] == u' ' || m_text[m_at] == u'\n' || m_text[m_at] == u'\r' || m_text[m_at] == u'\t'))
            ++m_at;
    }

    // Takes `c` when it comes next.
    bool next(QChar c)
    {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // Ends reading: the text stopped or broke here.
    std::nullopt_t stop()
    {
        m_stopped = true;
        return std::nullopt;
    }

    // Called with the opening brace already taken.
    QJsonObject readObject()
    {
        QJsonObject object;
        while (true) {
            skipSpace();
            // This test also runs after a comma, so `{"a":true,}` is read as `{"a":true}`.
            if (!going() || next(u'}'))
                return object;
            if (!next(u'"')) {
                stop();
                return object;
            }
            // A key cut short sets m_stopped, so the test below returns before anything is
            // inserted: `{"su` gives an empty object.
            const QString key = readString();
            skipSpace();
            if (!going() || !next(u':')) {
                stop();
                return object;
            }
            skipSpace();
            if (!going())
                return object;
            // The value is stored before the stop is checked, because a string, array or object
            // cut short still comes back as a value: `{"a":"he` keeps "he". A repeated key
            // replaces the earlier value.
            const std::optional<QJsonValue> value = readValue();
            if (value)
                object.insert(key, *value);
            skipSpace();
            if (!going() || !value)
                return stopped(object);
            if (next(u'}'))
                return object;
            if (!next(u','))
                return stopped(object);
        }
    }

    QJsonArray readArray()
    {
        QJsonArray array;
        while (true) {
            skipSpace();
            if (!going() || next(u']'))
                return array;
            const std::optional<QJsonValue> value = readValue();
            if (value)
                array.append(*value);
            skipSpace();
            if (!going() || !value)
                return stopped(array);
            if (next(u']'))
                return array;
            if (!next(u','))
                return stopped(array);
        }
    }

    // Ends reading for the enclosing levels too, and hands back what this level has gathered.
    template <typename T> T stopped(T value)
    {
        m_stopped = true;
        return value;
    }

    // The caller must have checked going() first, since the character at m_at is read without a
    // bounds check. An empty result always comes with m_stopped set.
    std::optional<QJsonValue> readValue()
    {
        const QChar c = m_text[m_at];
        if (next(u'{'))
            return readObject();
        if (next(u'['))
            return readArray();
        if (next(u'"'))
            return readString();
        if (c == u'-' || c.isDigit())
            return readNumber();
        for (const auto &[word, value] :
             {std::pair(u"true"_s, QJsonValue(true)), std::pair(u"false"_s, QJsonValue(false)),
              std::pair(u"null"_s, QJsonValue(QJsonValue::Null))}) {
            // The whole word must be there, so `tru` at the end of the text matches nothing and
            // its field is left out.
            if (QStringView(m_text).mid(m_at).startsWith(word)) {
                m_at += word.size();
                return value;
            }
        }
        return stop();
    }

    // After the opening quote; the string so far when the text stops inside it.
    QString readString()
    {
        QString read;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (c == u'"')
                return read;
            if (c != u'\\') {
                read.append(c);
                continue;
            }
            // A backslash that ends the text is dropped; this break leaves the loop, not a switch.
            if (m_at >= m_text.size())
                break;
            const QChar escaped = m_text[m_at++];
            switch (escaped.unicode()) {
            case u'b':
                read.append(u'\b');
                break;
            case u'f':
                read.append(u'\f');
                break;
            case u'n':
                read.append(u'\n');
                break;
            case u'r':
                read.append(u'\r');
                break;
            case u't':
                read.append(u'\t');
                break;
            case u'u': {
                if (m_at + 4 > m_text.size()) {
                    // The break below only leaves the switch, so moving to the end is what
                    // finishes the loop and drops the unfinished escape.
                    m_at = m_text.size();
                    break;
                }
                bool ok = false;
                // Four hex digits make one UTF-16 unit; a character outside the basic plane
                // arrives as two escapes, appended one after the other.
                const ushort code = QStringView(m_text).mid(m_at, 4).toUShort(&ok, 16);
                if (!ok) {
                    m_stopped = true;
                    return read;
                }
                read.append(QChar(code));
                m_at += 4;
                break;
            }
            // Covers the escaped quote, backslash and slash, which stand for themselves; an
            // unknown escape is likewise kept without its backslash.
            default:
                read.append(escaped);
            }
        }
        // Reached only when the text ran out before the closing quote.
        m_stopped = true;
        return read;
    }

    // A number the text stops in may be cut short: left out.
    std::optional<QJsonValue> readNumber()
    {
        const qsizetype from = m_at;
        while (m_at < m_text.size() && (m_text[m_at].isDigit() || QStringView(u"+-.eE").contains(m_text[m_at])))
            ++m_at;
        // 12 at the very end could still grow into 125, so `{"n":12` gives an empty object, while
        // `{"n":12}` gives 12.
        if (m_at >= m_text.size())
            return stop();
        bool ok = false;
        const double number = QStringView(m_text).mid(from, m_at - from).toDouble(&ok);
        if (!ok)
            return stop();
        return number;
    }

    // A reference, not a copy: the text must outlive the reader, as it does in object(), where the
    // reader lasts for one expression.
    const QString &m_text;
    qsizetype m_at = 0;
    bool m_stopped = false;
};

} // namespace

std::optional<QJsonObject> object(const QString &text)
{
    return Reader(text).top();
}

} // namespace pellam::PartialJson
