// The command line's "-name value" pairs.
#include "Platform/ArgumentDomain.h"

#include <algorithm>
#include <iterator>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ArgumentDomain {

namespace {

// One double-quoted item from `at` (on the opening quote); backslash escapes the next character. Moves `at` past the
// closing quote; nothing when the quote is never closed.
std::optional<QString> quoted(const QString &text, qsizetype &at)
{
    QString item;
    for (++at; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c == u'"') {
            ++at;
            return item;
        }
        // The escaped character is appended unexamined, so "a\"b" in quotes reads as a"b and its
        // inner quote ends nothing.
        if (c == u'\\' && at + 1 < text.size())
            ++at;
        item.append(text.at(at));
    }
    return std::nullopt;
}

bool takesValue(const QString &option)
{
    return std::any_of(std::begin(optionsWithValue), std::end(optionsWithValue),
                       [&](const char *known) { return option == QLatin1StringView(known); });
}

} // namespace

std::optional<QStringList> list(const QString &text)
{
    const QString trimmed = text.trimmed();
    // Both brackets must be there, so a lone "(" fails and the text cut below has at least two
    // characters.
    if (!trimmed.startsWith(u'(') || !trimmed.endsWith(u')'))
        return std::nullopt;
    const QString inner = trimmed.mid(1, trimmed.size() - 2);
    QStringList items;
    qsizetype at = 0;
    // Each pass reads one item and the comma after it. Reaching the end here, before an item,
    // means there was none or a comma came last.
    while (true) {
        while (at < inner.size() && inner.at(at).isSpace())
            ++at;
        if (at == inner.size())
            return items.isEmpty() ? std::optional(items) : std::nullopt; // "()" or a trailing comma
        QString item;
        if (inner.at(at) == u'"') {
            const auto read = quoted(inner, at);
            if (!read)
                return std::nullopt;
            item = *read;
        } else {
            // A bare item runs to the next comma and may hold spaces inside: "(a b, c)" gives "a
            // b" and "c".
            const qsizetype end = inner.indexOf(u',', at);
            item = inner.mid(at, end < 0 ? -1 : end - at).trimmed();
            // An empty bare item, as in "(a,,b)", spoils the list; an empty item has to be written
            // as "".
            if (item.isEmpty() || item.contains(u'"'))
                return std::nullopt;
            at = end < 0 ? inner.size() : end;
        }
        items.append(item);
        while (at < inner.size() && inner.at(at).isSpace())
            ++at;
        if (at == inner.size())
            return items;
        // Only a quoted item can stop short of a comma: ("a" b) is refused here.
        if (inner.at(at) != u',')
            return std::nullopt;
        ++at;
    }
}

QVariantMap parse(const QStringList &arguments)
{
    QVariantMap values;
    // The last argument is never taken as a name, so a value always exists at i + 1.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i) {
        const QString &name = arguments.at(i);
        if (name == "--"_L1)
            break;
        // Tested before the single hyphen, which these names also start with.
        if (name.startsWith("--"_L1)) {
            if (takesValue(name))
                ++i;
            continue;
        }
        if (name.size() < 2 || !name.startsWith(u'-'))
            continue;
        // The value is taken whatever it looks like: "-a -b c" gives a the value "-b", and "c" is
        // then passed over.
        const QString &value = arguments.at(++i);
        if (const auto items = list(value))
            values.insert(name.mid(1), *items);
        else
            values.insert(name.mid(1), value);
    }
    return values;
}

} // namespace pellam::ArgumentDomain
