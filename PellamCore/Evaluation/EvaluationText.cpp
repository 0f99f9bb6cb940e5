// Small text and clock helpers the evaluation runs share.
#include "Evaluation/EvaluationText.h"

#include <algorithm>

namespace pellam::EvaluationText {

// Gives the evaluation runs an order, relative paths and quoting that don't depend on the locale.
// scalarSorted() orders by scalarLess(), and quotedList() builds on quoted(), so a text with line
// breaks still takes up a single line in a report.
bool scalarLess(const QString &a, const QString &b)
{
    // Composing first makes "e" plus a combining accent equal to "é". Comparing UTF-32 matters
    // beyond U+FFFF: in UTF-16 an emoji's surrogates would sort before U+FF01.
    const QList<uint> left = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> right = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

QStringList scalarSorted(QStringList texts)
{
    std::stable_sort(texts.begin(), texts.end(), scalarLess);
    return texts;
}

double secondsSince(BootClock::time_point start)
{
    return std::chrono::duration<double>(BootClock::now() - start).count();
}

QString relativePath(const FileUrl &file, const FileUrl &folder)
{
    // The closing slash keeps "/a/b" from matching "/a/bc/x". A file outside the folder keeps its
    // whole path.
    const QString prefix = folder.path().endsWith(u'/') ? folder.path() : folder.path() + u'/';
    return file.path().startsWith(prefix) ? file.path().mid(prefix.size()) : file.path();
}

bool isSealed(const QString &group)
{
    return group.startsWith(QLatin1String("sealed"));
}

QString quoted(const QString &text)
{
    QString escaped = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\'' || c == u'\\')
            escaped += u'\\' + QString(c);
        else if (c == u'\0')
            escaped += QLatin1String("\\0");
        else if (c == u'\t')
            escaped += QLatin1String("\\t");
        else if (c == u'\n')
            escaped += QLatin1String("\\n");
        else if (c == u'\r')
            escaped += QLatin1String("\\r");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            escaped += QString::asprintf("\\u{%X}", unsigned(c.unicode()));
        else
            escaped += c;
    }
    return escaped + u'"';
}

QString quotedList(const QStringList &texts)
{
    QStringList each;
    for (const QString &text : texts)
        each.append(quoted(text));
    return u'[' + each.join(QLatin1String(", ")) + u']';
}

} // namespace pellam::EvaluationText
