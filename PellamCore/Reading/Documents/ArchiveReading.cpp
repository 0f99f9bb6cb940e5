// Zip archives: the names of the files inside, and a folder-like title when most of them share a word.
#include "Reading/Documents/ArchiveReading.h"

#include "Reading/Documents/ZipReader.h"

#include <algorithm>

namespace pellam::Formats {

std::optional<FileContent> archive(const FileUrl &url)
{
    const auto zip = ZipReader::open(url);
    if (!zip)
        return std::nullopt;
    QStringList names;
    for (const QString &name : zip->names()) {
        if (name.startsWith(u"__MACOSX") || name.endsWith(u'/') || name.endsWith(u".DS_Store"))
            continue;
        names.append(name.sliced(name.lastIndexOf(u'/') + 1));
    }
    if (names.isEmpty())
        return std::nullopt;

    FileContent content;
    content.text = names.mid(0, 200).join(u'\n');
    static const QList<std::pair<QString, QString>> words{
        {u"invoice"_qs, u"Invoices"_qs}, {u"receipt"_qs, u"Receipts"_qs}, {u"statement"_qs, u"Statements"_qs},
        {u"img_"_qs, u"Photos"_qs},      {u"photo"_qs, u"Photos"_qs},     {u"scan"_qs, u"Scans"_qs},
        {u"resume"_qs, u"Resumes"_qs},   {u"ticket"_qs, u"Tickets"_qs},   {u"payslip"_qs, u"Payslips"_qs},
        {u"report"_qs, u"Reports"_qs}};
    QStringList lowered;
    for (const QString &name : names)
        lowered.append(name.toLower());
    for (const auto &entry : words) {
        const qsizetype count = std::count_if(lowered.cbegin(), lowered.cend(),
                                              [&](const QString &name) { return name.contains(entry.first); });
        if (lowered.size() < 2 * count) {
            content.documentTitle = entry.second;
            break;
        }
    }
    return content;
}

} // namespace pellam::Formats
