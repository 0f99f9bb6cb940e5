// Totals per label and the timing report.
#include "Async/Stopwatch.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

Stopwatch &Stopwatch::shared()
{
    // Built on first use, which C++ makes safe when several threads arrive together.
    static Stopwatch instance;
    return instance;
}

void Stopwatch::add(const QString &label, std::chrono::nanoseconds duration)
{
    std::lock_guard lock(m_lock);
    // Must come before the lookup below, which inserts the label; afterwards it would always seem
    // known and never reach the report.
    if (!m_totals.contains(label))
        m_order.append(label);
    Total &total = m_totals[label];
    total.seconds += std::chrono::duration<double>(duration).count();
    total.count += 1;
}

void Stopwatch::reset()
{
    std::lock_guard lock(m_lock);
    m_totals.clear();
    m_order.clear();
}

QString Stopwatch::report() const
{
    std::lock_guard lock(m_lock);
    QStringList labels = m_order;
    // Labels with equal totals stay in the order they were first recorded.
    std::stable_sort(labels.begin(), labels.end(), [this](const QString &a, const QString &b) {
        return m_totals.value(a).seconds > m_totals.value(b).seconds;
    });
    QStringList lines;
    for (const QString &label : labels) {
        const Total total = m_totals.value(label);
        // The average per run: three runs totalling 1.5 s show 0.50 s each. A count below 2
        // divides by 1, so never by zero.
        const double each = total.seconds / (total.count < 2 ? 1 : total.count);
        lines.append(u"  "_s + label.leftJustified(34) + u' ' +
                     QString::number(total.seconds, 'f', 2).rightJustified(7) + u" s in all  "_s +
                     QString::number(total.count).rightJustified(4) + u"\u00D7  "_s +
                     QString::number(each, 'f', 2).rightJustified(6) + u" s each"_s);
    }
    return lines.join(u'\n');
}

} // namespace pellam
