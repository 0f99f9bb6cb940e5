// Comma-separated text for spreadsheets.
#include "Exports/CsvText.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::CsvText {

QString field(const QString &text)
{
    if (text.isEmpty())
        return text;
    const QChar first = text.front();
    const bool formula =
        first == u'=' || first == u'+' || first == u'-' || first == u'@' || first == u'\t' || first == u'\r';
    const bool quoted = std::any_of(text.cbegin(), text.cend(),
                                    [](QChar c) { return c == u',' || c == u'"' || c == u'\n' || c == u'\r'; });
    if (!formula && !quoted)
        return text;
    QString result = formula ? u'\'' + text : text;
    return quoted ? u'"' + result.replace(u'"', u"\"\""_s) + u'"' : result;
}

QString line(const QStringList &fields)
{
    QString text;
    appendLine(text, fields);
    return text;
}

void appendLine(QString &text, const QStringList &fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text += u',';
        text += field(fields[i]);
    }
    text += u'\n';
}

} // namespace pellam::CsvText
