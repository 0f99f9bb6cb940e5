// A document's own title made fit for a name. Plain text work, so it stays in the engine for every reader that finds
// a title, while the PDF reader itself is a plug-in.
#include "Reading/Documents/PdfReading.h"

#include "Foundation/UnicodeText.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::PdfReading {

namespace {

// Whether a cleaned title says nothing about the document. The naming engine's test of unclear names takes this
// place once it exists; until then every title that survives the cleaning is kept.
bool saysNothing(const QString &)
{
    return false;
}

QString pathExtension(const QString &title)
{
    const QString last = title.section(u'/', -1);
    const qsizetype dot = last.lastIndexOf(u'.');
    return dot > 0 ? last.mid(dot + 1) : QString();
}

} // namespace

std::optional<QString> cleanDocumentTitle(const QString &title)
{
    static const QStringList officePrefixes{u"Microsoft Word - "_s, u"Microsoft PowerPoint - "_s,
                                            u"Microsoft Excel - "_s};
    static const QStringList worthless{u"html"_s, u"htm"_s, u"php"_s,  u"asp"_s, u"aspx"_s, u"jsp"_s, u"txt"_s,
                                       u"png"_s,  u"jpg"_s, u"jpeg"_s, u"gif"_s, u"svg"_s,  u"eml"_s, u"msg"_s};
    static const QStringList documents{u"doc"_s, u"docx"_s, u"pages"_s, u"ppt"_s,  u"pptx"_s,
                                       u"key"_s, u"xls"_s,  u"xlsx"_s,  u"indd"_s, u"pdf"_s};
    QString cleaned = title.trimmed();
    for (const QString &prefix : officePrefixes) {
        if (cleaned.startsWith(prefix))
            cleaned.remove(0, prefix.size());
    }
    const QString extension = pathExtension(cleaned);
    const QString lowerExtension = extension.toLower();
    if (worthless.contains(lowerExtension))
        return std::nullopt;
    if (cleaned.contains("://"_L1) || cleaned.startsWith("file:"_L1) || cleaned.startsWith(u'/'))
        return std::nullopt;
    if (documents.contains(lowerExtension))
        cleaned.chop(extension.size() + 1);
    cleaned.replace(u'_', u' ');
    if (cleaned.isEmpty() || graphemeCount(cleaned) > 119 || saysNothing(cleaned))
        return std::nullopt;
    return cleaned;
}

} // namespace pellam::PdfReading
