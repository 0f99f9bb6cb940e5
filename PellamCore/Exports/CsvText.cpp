// Comma-separated text for spreadsheets.
#include "Exports/CsvText.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::CsvText {

QString field(const QString &text)
{
    static const QString formulaStarts = u"=+-@\t\r"_s;
    QString result = !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
    if (result.contains(u',') || result.contains(u'"') || result.contains(u'\n') || result.contains(u'\r'))
        result = u'"' + result.replace(u'"', u"\"\""_s) + u'"';
    return result;
}

QString line(const QStringList &fields)
{
    QStringList written;
    written.reserve(fields.size());
    for (const QString &text : fields)
        written.append(field(text));
    return written.join(u',') + u'\n';
}

} // namespace pellam::CsvText
