// Regular expressions on ICU's engine, over QString offsets, with the options the engine's patterns were written for.
#pragma once

#include <QFlags>
#include <QList>
#include <QString>
#include <unicode/uversion.h>

#include <memory>
#include <optional>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace pellam {

// Immutable and shareable between threads; each call makes its own matcher.
class Regex
{
public:
    enum Option {
        caseInsensitive = 1 << 0,
        allowCommentsAndWhitespace = 1 << 1,
        ignoreMetacharacters = 1 << 2,
        dotMatchesLineSeparators = 1 << 3,
        anchorsMatchLines = 1 << 4,
        useUnixLineSeparators = 1 << 5,
        useUnicodeWordBoundaries = 1 << 6,
    };
    Q_DECLARE_FLAGS(Options, Option)

    struct Range
    {
        qsizetype start = -1; // -1: the group took no part in the match
        qsizetype length = 0;
    };

    struct Match
    {
        QList<Range> ranges; // [0] is the whole match, then one per capture group
        QString captured(const QString &text, int group = 0) const;
    };

    // An invalid pattern gives an expression that matches nothing; isValid() tells.
    explicit Regex(const QString &pattern, Options options = {});
    ~Regex();
    Regex(const Regex &);
    Regex &operator=(const Regex &);

    bool isValid() const { return m_pattern != nullptr; }
    QString errorText() const { return m_error; }

    std::optional<Match> firstMatch(const QString &text, qsizetype from = 0) const;
    QList<Match> matches(const QString &text) const;
    // matches(text) for a pattern whose matches can only start at the ascending offsets `starts`: only those places
    // are tried, and a place inside an earlier match is passed over. Look-behinds see the text before a place.
    QList<Match> matchesAt(const QString &text, const QList<qsizetype> &starts) const;
    bool contains(const QString &text) const { return firstMatch(text).has_value(); }
    // Every match replaced by `replacement`, in which "$n" names capture group n and "\" escapes.
    QString replacing(const QString &text, const QString &replacement) const;
    // `text` with the characters that are special in patterns escaped.
    static QString escaped(const QString &text);

private:
    std::shared_ptr<const icu::RegexPattern> m_pattern;
    QString m_error;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Regex::Options)

} // namespace pellam
