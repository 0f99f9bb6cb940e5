// Two text rules the insight cards share: trimming spaces and tabs, and plain text order.
#pragma once

#include <QString>

#include <algorithm>

// Pure; any thread.
namespace pellam::Insights {

// Without spaces and tabs at both ends; line breaks stay.
inline QString trimmedOfBlanks(const QString &text)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

// The code points of the text after canonical composition (NFC): compared as lists, they give plain text order.
inline QList<uint> plainOrderKey(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C).toUcs4();
}

// Plain text order, for ties no other rule settles: code point by code point after canonical composition (NFC).
inline bool inPlainOrder(const QString &a, const QString &b)
{
    const QList<uint> left = plainOrderKey(a);
    const QList<uint> right = plainOrderKey(b);
    return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

} // namespace pellam::Insights
