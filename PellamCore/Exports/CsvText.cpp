// Comma-separated text for spreadsheets.
#include "Exports/CsvText.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::CsvText {

namespace {

// Spreadsheets skip leading spaces before they look for a formula, so the guard does too; a tab or a carriage return
// is itself a start that some of them read as a formula.
bool startsFormula(const QString &text)
{
    const auto first = std::ranges::find_if(text, [](QChar c) { return !c.isSpace() || c == u'\t' || c == u'\r'; });
    if (first == text.cend())
        return false;
    static constexpr QStringView starts = u"=+-@\t\r\uFF1D\uFF0B\uFF0D\uFF20";
    return starts.contains(*first);
}

// "-5.00", "1299", "0.5": optional minus, ASCII digits, at most one decimal point between digits.
bool isPlainNumber(const QString &text)
{
    const QStringView digits = QStringView(text).sliced(text.startsWith(u'-') ? 1 : 0);
    const qsizetype point = digits.indexOf(u'.');
    const auto allDigits = [](QStringView part) {
        return !part.isEmpty() && std::ranges::all_of(part, [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    return point < 0 ? allDigits(digits) : allDigits(digits.first(point)) && allDigits(digits.sliced(point + 1));
}

bool isFormula(const QString &text)
{
    return startsFormula(text) && !isPlainNumber(text);
}

} // namespace

QString field(const QString &text)
{
    const bool needsQuotes = isFormula(text) || std::ranges::any_of(text, [](QChar c) {
                                 return c == u',' || c == u';' || c == u'"' || c == u'\n' || c == u'\r';
                             });
    return needsQuotes ? quoted(text) : text;
}

QString quoted(const QString &text)
{
    QString result = isFormula(text) ? u'\'' + text : text;
    return u'"' + result.replace(u'"', u"\"\""_s) + u'"';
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
