// The summary drawn with QPainter on a QPdfWriter of 72 units per inch, so one unit is one point. The layout is set
// out upwards from the foot of the page; Page turns those heights into the painter's downward y in one place.
#include "Exports/SummaryPdf.h"

#include "Exports/ReceiptExport.h"
#include "Exports/TaxPack.h"
#include "Exports/TaxPackSummary.h"
#include "Foundation/PellamError.h"
#include "Foundation/UnicodeText.h"
#include "Occasions/Ink.h"
#include "Occasions/KeepsakeText.h"

#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::TaxPack {

namespace {

constexpr qreal pageWidth = 595;
constexpr qreal pageHeight = 842;
// Heights count upwards, so the top margin line lies at 842 - 46 = 796. The text column runs from
// 46 to 549.
constexpr qreal top = pageHeight - 46;
constexpr qreal left = 46;
constexpr qreal right = pageWidth - 46;
// No list line is drawn below this height. A further page starts at 796 and steps by 15, so its
// last line lies at 76 and it holds 49 papers.
constexpr qreal lowestListLine = 66;

using Style = KeepsakeText::Style;
const Style kicker{"HiraginoSans-W5", 8.5, Ink::muted, 1.8};
const Style heading{"HiraginoSans-W5", 8, Ink::muted, 1.4};
const Style titleStyle{"HiraMinProN-W6", 40, Ink::sumi};
const Style subtitle{"HiraMinProN-W3", 13, Ink::plum};
const Style kindLabel{"HiraMinProN-W6", 14, Ink::sumi};
const Style kindCount{"HiraMinProN-W3", 13, Ink::muted};
const Style kindMoney{"HiraMinProN-W3", 13, Ink::sumi};
const Style tableText{"HiraMinProN-W3", 10.5, Ink::sumi};
const Style payeeMoney{"HiraMinProN-W3", 10.5, Ink::plum};
const Style listDate{"HiraMinProN-W3", 9.5, Ink::muted};
const Style listText{"HiraMinProN-W3", 9.5, Ink::sumi};

// One page's drawing at heights measured from its foot.
class Page
{
public:
    explicit Page(QPainter &painter) : m_painter(painter) {}

    // Must come first on a page, since it covers whatever was drawn before.
    void fill() { m_painter.fillRect(QRectF(0, 0, pageWidth, pageHeight), Ink::paper); }
    // `y` is measured from the foot: the kicker at 788 is drawn 54 units below the upper edge.
    // Drawing through this class keeps the turn out of the layout code.
    void text(const QString &text, const Style &style, qreal x, qreal y)
    {
        KeepsakeText::draw(m_painter, text, style, {x, pageHeight - y});
    }
    void ending(const QString &text, const Style &style, qreal endX, qreal y)
    {
        KeepsakeText::ending(m_painter, text, style, endX, pageHeight - y);
    }
    // A rule across the text column whose foot lies at `y`.
    void rule(qreal y, qreal height, qreal alpha)
    {
        // A copy, so that setting the alpha leaves the shared ink as it is.
        QColor colour = Ink::sumi;
        colour.setAlphaF(float(alpha));
        m_painter.fillRect(QRectF(left, pageHeight - y - height, right - left, height), colour);
    }

private:
    QPainter &m_painter;
};

// Only 1 takes the singular; an empty pack reads "0 papers, copied as filed".
QString subtitleText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? u" paper"_s : u" papers"_s) + u", copied as filed"_s;
}

// The first page above the list: heading, totals, months and payees, and the rule under them. Gives the height of
// the rule's foot.
qreal drawHead(Page &page, const QList<HistoryEntry> &papers, const QString &title)
{
    page.fill();
    page.text(u"QUILLORY · TAX PACK"_s, kicker, left, top - 8);
    page.text(title, titleStyle, left, top - 58);
    page.text(subtitleText(papers.size()), subtitle, left, top - 82);
    page.rule(top - 104, 0.8, 0.55);

    // `y` is the running height from here on: the first total stands at 662 and each further one
    // 24 lower, so what follows moves down with the number of kinds.
    qreal y = top - 134;
    for (const Total &total : totals(papers)) {
        page.text(papersName(total.kind), kindLabel, left, y);
        page.text(QString::number(total.count), kindCount, 226, y);
        page.ending(money(total.sums), kindMoney, right, y);
        y -= 24;
    }

    const QList<MonthRow> monthRows = months(papers);
    const QList<PayeeRow> payeeRows = payees(papers, 5);
    // With neither months nor payees the two headings are left out too, and the rule closes up
    // under the totals.
    if (!monthRows.isEmpty() || !payeeRows.isEmpty()) {
        y -= 14;
        // The payees start at 307.5, clear of the month totals, which are set against 266.
        const qreal secondColumn = pageWidth * 0.5 + 10;
        page.text(u"MONTH BY MONTH"_s, heading, left, y);
        page.text(u"PAID MOST TO"_s, heading, secondColumn, y);
        // Both columns start at the same height and then run down on their own, as they may differ
        // in length.
        qreal monthLine = y - 18;
        for (const MonthRow &row : monthRows) {
            page.text(row.month, tableText, left, monthLine);
            page.ending(row.total, tableText, 266, monthLine);
            monthLine -= 15;
        }
        qreal payeeLine = y - 18;
        for (const PayeeRow &row : payeeRows) {
            // Cut by graphemes, so that an accented letter or an emoji is never split; the limit
            // keeps a long name away from the sum at the right.
            page.text(leadingGraphemes(row.name, 26), tableText, secondColumn, payeeLine);
            page.ending(row.total, payeeMoney, right, payeeLine);
            payeeLine -= 15;
        }
        // The lower column decides, and with heights counted upwards that is the smaller value:
        // twelve months end 180 below the start, five payees only 75.
        y = std::min(monthLine, payeeLine) - 6;
    }
    page.rule(y - 10, 0.6, 0.2);
    // The caller hangs the list from this height, so it must stay the same as the rule's.
    return y - 10;
}

} // namespace

void summaryPDF(const QList<HistoryEntry> &papers, const QString &title, const FileUrl &pdf)
{
    // Declared before the writer, and the writer before the painter, so that they are destroyed in
    // the reverse order and neither outlives what it draws on.
    QFile file(pdf.path());
    // Nothing has been made at this point, so there is no file to remove.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw PellamError::missing(pdf);
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setResolution(72);
    // Without margins the painter's origin is the corner of the sheet, which the layout's
    // coordinates and the full-page fill count on.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(u"Tax pack "_s + title);
    writer.setCreator(u"Quillory"_s);
    QPainter painter;
    // Stays false when painting cannot begin, which leads straight to the removal below.
    bool written = painter.begin(&writer);
    if (written) {
        Page page(painter);
        // The first list line lies 22 below the rule; drawHead() has already filled the first
        // page.
        qreal line = drawHead(page, papers, title) - 22;
        for (const HistoryEntry &paper : papers) {
            // Tested before a line is drawn rather than after, so a list that just fits leaves no
            // empty page behind. A tall head can bring the first break early.
            if (line < lowestListLine) {
                writer.newPage();
                // A new page starts blank, so the ground has to be painted again before its first
                // line.
                page.fill();
                line = top;
            }
            page.text(ReceiptExport::date(paper), listDate, left, line);
            page.text(leadingGraphemes(ReceiptExport::description(paper), 58), listText, 120, line);
            // The amount is shown as it was recorded, not as split() reads it, so a text that is
            // no number still appears.
            page.ending(paper.amount.value_or(QString()), listText, right, line);
            line -= 15;
        }
        // A full disk shows only in the file's error once everything is flushed.
        written = painter.end() && file.flush() && file.error() == QFileDevice::NoError;
    }
    file.close();
    if (!written) {
        // Reached both when painting could not begin and when writing failed; the opened file
        // exists in either case.
        file.remove();
        throw PellamError::missing(pdf);
    }
}

} // namespace pellam::TaxPack
