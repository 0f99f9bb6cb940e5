/*
 * Follows the model's split offer and words it for the sheet. follow() copies each new offer into
 * m_shown, from which the texts are built, while m_presented tracks whether the model still holds
 * one. The user's answers go to the model, and the sheet changes only when the model signals back.
 */
#include "Screens/Main/SplitSheet.h"

#include "Look/Localized.h"
#include "Model/CleanUp.h"
#include "Screens/FolderView/Page/TopBarText.h"

#include "Insights/Cleanup.h"

#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

SplitSheet::SplitSheet(CleanUp &cleanUp, QObject *parent) : QObject(parent), m_cleanUp(cleanUp)
{
    connect(&m_cleanUp, &CleanUp::splitOfferChanged, this, &SplitSheet::follow);
    // Picks up an offer the model already held before the connection was made.
    follow();
}

QString SplitSheet::pages(const PDFSplitter::Part::Pages &pages)
{
    if (pages.lower == pages.upper)
        return TopBarText::fill(localized(u"page %lld"_s), u"%lld"_s, QString::number(pages.lower + 1));
    // Each fill puts in one number, so lower 0 and upper 3 give "pages 1–%lld" here and "pages
    // 1–4" below.
    const QString first =
        TopBarText::fill(localized(u"pages %lld–%lld"_s), u"%lld"_s, QString::number(pages.lower + 1));
    return TopBarText::fill(first, u"%lld"_s, QString::number(pages.upper + 1));
}

QString SplitSheet::note(const FileUrl &scan)
{
    const QString text =
        localized(u"Each becomes its own PDF next to “%@”, which is set aside in “%@”. Nothing is deleted."_s);
    return TopBarText::fill(TopBarText::fill(text, u"%@"_s, scan.fileName()), u"%@"_s,
                            QString::fromUtf8(Cleanup::folderName));
}

QString SplitSheet::splitLabel(qsizetype parts)
{
    return TopBarText::fill(localized(u"Split into %lld Files"_s), u"%lld"_s, QString::number(parts));
}

QString SplitSheet::titleTemplate()
{
    return localized(u"This scan holds %@ documents"_s);
}

QString SplitSheet::cancelLabel()
{
    return localized(u"Cancel"_s);
}

bool SplitSheet::presented() const
{
    return m_presented;
}

QString SplitSheet::titleAccent() const
{
    return m_shown ? QString::number(m_shown->parts.size()) : QString();
}

QVariantList SplitSheet::parts() const
{
    QVariantList shown;
    if (m_shown)
        for (const PDFSplitter::Part &part : m_shown->parts)
            shown.append(QVariantMap{{u"title"_s, part.title}, {u"pages"_s, pages(part.pages)}});
    return shown;
}

QString SplitSheet::note() const
{
    return m_shown ? note(m_shown->url) : QString();
}

QString SplitSheet::splitLabel() const
{
    return m_shown ? splitLabel(m_shown->parts.size()) : QString();
}

void SplitSheet::cancel()
{
    if (m_cleanUp.splitOffer())
        m_cleanUp.setSplitOffer(std::nullopt);
}

void SplitSheet::split()
{
    // The offer is copied, so the argument stays valid even if the model drops its own during the
    // call.
    if (const std::optional<SplitOffer> offer = m_cleanUp.splitOffer())
        m_cleanUp.split(*offer);
}

void SplitSheet::follow()
{
    const std::optional<SplitOffer> &offer = m_cleanUp.splitOffer();
    // An empty offer leaves m_shown alone, which keeps the words on a closing sheet. New words are
    // announced before presentedChanged, so the sheet does not open on old ones. The same offer
    // made again only reopens it.
    if (offer && offer != m_shown) {
        m_shown = offer;
        emit changed();
    }
    if (offer.has_value() != m_presented) {
        m_presented = offer.has_value();
        emit presentedChanged();
    }
}

} // namespace pellam
