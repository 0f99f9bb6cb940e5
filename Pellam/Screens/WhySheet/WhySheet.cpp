// Following the model's explanation and turning it into the sheet's texts.
#include "Screens/WhySheet/WhySheet.h"

#include "Look/Localized.h"
#include "Look/StudioBlocks.h"
#include "Look/WhyLines.h"

#include <QTextLayout>

namespace pellam {
namespace {

// Whether `text`, wrapped anywhere at `width`, takes at most `lines` lines.
bool fitsIn(const QString &text, const QFont &font, qreal width, int lines)
{
    // Each pass takes one line off the text until createLine() gives an invalid one. The width has
    // to be set on each line before the next is asked for, as it decides where the next one
    // starts.
    QTextLayout layout(text, font);
    QTextOption option;
    // A file name may have no space to break at; wrapping at words would leave such a name on one
    // line wider than `width` and count it as fitting.
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++count;
    }
    layout.endLayout();
    return count <= lines;
}

// The first and last characters of `text`, `kept` in all, around an ellipsis; never splits a surrogate pair.
QString keeping(const QString &text, qsizetype kept)
{
    // An odd count gives its extra character to the start: 5 kept are 3 from the front and 2 from
    // the back, and 0 kept leaves the ellipsis alone. `kept` must stay below the text's length, or
    // nothing would be left out.
    qsizetype head = (kept + 1) / 2;
    qsizetype tail = kept - head;
    // Half a pair at either cut is dropped, not completed, so the result may hold up to two
    // characters fewer than `kept` but never more.
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.first(head) + QChar(0x2026) + text.last(tail);
}

} // namespace

WhySheet::WhySheet(CloserLooks &looks, FileManager::Services fileManager, QObject *parent)
    : QObject(parent), m_looks(looks), m_fileManager(std::move(fileManager)), m_shown(looks.explaining()),
      m_presented(m_shown.has_value())
{
    // The members already took the current explanation, so a sheet made while one is up starts
    // presented, without a signal.
    connect(&m_looks, &CloserLooks::explainingChanged, this, &WhySheet::follow);
}

void WhySheet::follow()
{
    // An emptied `explaining` leaves `m_shown` alone, which keeps the texts in place while the
    // sheet closes. `changed` goes out before `presentedChanged`, so whoever shows the sheet on
    // the latter finds the new texts.
    if (m_looks.explaining()) {
        m_shown = m_looks.explaining();
        emit changed();
    }
    if (m_presented != presented()) {
        m_presented = presented();
        emit presentedChanged();
    }
}

const Proposal *WhySheet::proposal() const
{
    // The pointer leads into `m_shown` and holds only until follow() replaces it; callers use it
    // at once and don't keep it.
    return m_shown && m_shown->proposal ? &*m_shown->proposal : nullptr;
}

QUrl WhySheet::tile() const
{
    return m_shown ? QUrl::fromLocalFile(m_shown->url.path()) : QUrl();
}

QString WhySheet::name() const
{
    return m_shown ? m_shown->url.fileName() : QString();
}

QString WhySheet::formerName(const HistoryEntry &entry)
{
    const QString before = entry.from.fileName();
    // An "é" stored as one code point and one stored as "e" with a combining accent count as the
    // same name here.
    if (before.normalized(QString::NormalizationForm_C) == entry.to.fileName().normalized(QString::NormalizationForm_C))
        return {};
    // The name goes in after the translation, so a language may place it anywhere in the phrase.
    return localized(QStringLiteral("was %@")).replace(QStringLiteral("%@"), before);
}

QString WhySheet::formerName() const
{
    return m_shown && m_shown->entry ? formerName(*m_shown->entry) : QString();
}

bool WhySheet::reading() const
{
    return !proposal();
}

QString WhySheet::kind() const
{
    return proposal() ? localized(proposal()->category.label()) : QString();
}

QString WhySheet::plainSentence() const
{
    // Empty too while the proposal is still worked out, when nothing can be said about reasons
    // yet.
    if (!proposal() || !proposal()->why.isEmpty())
        return {};
    return localized(QStringLiteral("It went by the file's own name and details, as nothing inside said more."));
}

QVariantList WhySheet::lines() const
{
    return proposal() ? WhyLines::rows(proposal()->why, reasonsShown) : QVariantList();
}

QStringList WhySheet::doubts() const
{
    return proposal() ? proposal()->doubts : QStringList();
}

QVariantMap WhySheet::texts() const
{
    return {{QStringLiteral("titleBefore"), QStringLiteral("Why this ")},
            {QStringLiteral("titleAccent"), QStringLiteral("name")},
            {QStringLiteral("reading"), localized(QStringLiteral("Reading it again…"))},
            {QStringLiteral("sawHeading"), capsText(QStringLiteral("What Quillory saw"))},
            {QStringLiteral("doubtsHeading"), capsText(QStringLiteral("Why it wasn't sure"))},
            {QStringLiteral("show"), localized(QStringLiteral("Show in Finder"))},
            {QStringLiteral("done"), localized(QStringLiteral("Done"))}};
}

QString WhySheet::fitted(const QString &name, const QFont &font, qreal width, int lines)
{
    // Without a positive width, as before the first layout, there is nothing to measure against
    // and the name stays whole.
    if (width <= 0 || fitsIn(name, font, width, lines))
        return name;
    // The longest shortening that fits: fitting only gets easier as characters go.
    qsizetype low = 0;
    qsizetype high = name.size() - 1;
    while (low < high) {
        // Rounded up so that the search ends: with low 4 and high 5, rounding down would try 4
        // again and again. For a name of 10 characters the first try keeps 5 of at most 9.
        const qsizetype middle = (low + high + 1) / 2;
        if (fitsIn(keeping(name, middle), font, width, lines))
            low = middle;
        else
            high = middle - 1;
    }
    // If no length tried fits, `low` is still 0 and the ellipsis alone comes back.
    return keeping(name, low);
}

void WhySheet::showInFileManager() const
{
    if (m_shown)
        FileManager::showItem(QUrl::fromLocalFile(m_shown->url.path()), m_fileManager);
}

void WhySheet::dismiss()
{
    // The sheet only clears the model's value; its own state changes in follow(), once the model
    // reports it.
    if (m_looks.explaining())
        m_looks.setExplaining(std::nullopt);
}

} // namespace pellam
