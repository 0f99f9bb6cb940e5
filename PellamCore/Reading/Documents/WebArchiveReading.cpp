// Saved web pages in the web-archive format: a property list holding the page's bytes.
#include "Reading/Documents/WebArchiveReading.h"

#include "Platform/BoundedFile.h"
#include "Platform/PropertyList.h"
#include "Reading/Documents/MarkupText.h"
#include "Reading/Documents/TextReading.h"

#include <QStringDecoder>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pellam::WebArchiveReading {
namespace {

bool isWordAt(const QString &text, qsizetype at)
{
    return at < text.size() && (text.at(at).isLetterOrNumber() || text.at(at) == u'_');
}

// The naming engine's test of unclear names is not part of this build yet: every title that isn't empty is kept.
bool saysNothing(const QString &)
{
    return false;
}

std::optional<QString> pageText(const QByteArray &data, const QString &encodingName)
{
    const QByteArrayView head = QByteArrayView(data).first(std::min(data.size(), mostPageBytes));
    if (encodingName.toLower().contains(u"utf-16")) {
        QStringDecoder decoder(QStringConverter::Utf16, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(head);
        if (!decoder.hasError())
            return text;
    } else if (auto text = MarkupText::strictUtf8(head)) {
        return text;
    }
    return QString::fromLatin1(head);
}

std::optional<QString> pageTitle(const QString &html)
{
    // The first "<title…>…</title>", any letter case: when the first opening has no closing after it, none has.
    const qsizetype at = html.indexOf(u"<title", 0, Qt::CaseInsensitive);
    const qsizetype open = at < 0 ? -1 : html.indexOf(u'>', at + 6);
    const qsizetype close = open < 0 ? -1 : html.indexOf(u"</title>", open + 1, Qt::CaseInsensitive);
    if (close < 0)
        return std::nullopt;
    const QString title = TextReading::stripTags(html.sliced(at, close + 8 - at)).trimmed();
    if (title.isEmpty() || saysNothing(title))
        return std::nullopt;
    return title;
}

} // namespace

std::optional<FileContent> webArchive(const FileUrl &url)
{
    // Read into memory, never mapped: a file that shrinks under a mapping ends the process.
    const auto file = BoundedFile::open(url);
    const auto bytes = file && file->size() < mostWebArchiveBytes ? file->read(0, file->size()) : std::nullopt;
    const auto tree = bytes ? propertyList(*bytes) : std::nullopt;
    if (!tree || tree->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant main = tree->toMap().value(u"WebMainResource"_s);
    if (main.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap resource = main.toMap();
    const QVariant data = resource.value(u"WebResourceData"_s);
    if (data.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    const QVariant encoding = resource.value(u"WebResourceTextEncodingName"_s);
    const auto html =
        pageText(data.toByteArray(), encoding.typeId() == QMetaType::QString ? encoding.toString() : QString());
    if (!html)
        return std::nullopt;

    FileContent content;
    content.documentTitle = pageTitle(*html);
    content.text = TextReading::stripTags(withoutHiddenBlocks(*html));
    return content;
}

std::optional<QVariant> propertyList(QByteArrayView bytes)
{
    if (bytes.startsWith("bplist"))
        return plist::decode(bytes);
    return plist::decodeXml(bytes);
}

// Stands for "(?is)<(script|style|head)\b.*?</\1>" replaced by "\n", scanned in linear time: a block ends at the
// first closing of its name, and once a name has no closing left, its later openings are passed over.
QString withoutHiddenBlocks(const QString &html)
{
    static const std::array<QString, 3> names{u"script"_s, u"style"_s, u"head"_s};
    std::array<bool, 3> closingsLeft{true, true, true};
    QString kept;
    qsizetype copied = 0;
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at + 1)) {
        for (size_t k = 0; k < names.size(); ++k) {
            const QString &name = names[k];
            const qsizetype nameEnd = at + 1 + name.size();
            if (!closingsLeft[k] || !QStringView(html).sliced(at + 1).startsWith(name, Qt::CaseInsensitive) ||
                isWordAt(html, nameEnd))
                continue;
            const QString closing = u"</"_s + name + u'>';
            const qsizetype close = html.indexOf(closing, nameEnd, Qt::CaseInsensitive);
            if (close < 0) {
                closingsLeft[k] = false;
                continue;
            }
            kept += QStringView(html).sliced(copied, at - copied);
            kept += u'\n';
            copied = close + closing.size();
            at = copied - 1;
            break;
        }
    }
    kept += QStringView(html).sliced(copied);
    return kept;
}

} // namespace pellam::WebArchiveReading
