// Zip archives: the names of the files inside, and a folder-like title when most of them share a word.
#include "Reading/Documents/ArchiveReading.h"

#include "Reading/Documents/ZipReader.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ArchiveReading {

// Judges a zip archive by its entry names alone and asks for no entry's contents. The gathered
// names serve twice: the first 200 become the text, while the whole list, in lower case, is
// searched for the keywords that decide the title.
std::optional<FileContent> archive(const FileUrl &url, OperationContext context)
{
    const auto zip = ZipReader::open(url);
    if (!zip)
        return std::nullopt;
    QStringList names;
    for (const QString &name : zip->names()) {
        if (context.isCancelled())
            break;
        if (name.startsWith(u"__MACOSX") || name.endsWith(u'/') || name.endsWith(u".DS_Store"))
            continue;
        names.append(name.sliced(name.lastIndexOf(u'/') + 1));
    }
    if (names.isEmpty())
        return std::nullopt;

    FileContent content;
    content.text = names.mid(0, 200).join(u'\n');
    static const QList<std::pair<QString, QString>> words{
        {u"invoice"_s, u"Invoices"_s}, {u"receipt"_s, u"Receipts"_s}, {u"statement"_s, u"Statements"_s},
        {u"img_"_s, u"Photos"_s},      {u"photo"_s, u"Photos"_s},     {u"scan"_s, u"Scans"_s},
        {u"resume"_s, u"Resumes"_s},   {u"ticket"_s, u"Tickets"_s},   {u"payslip"_s, u"Payslips"_s},
        {u"report"_s, u"Reports"_s}};
    QStringList lowered;
    for (const QString &name : names)
        lowered.append(name.toLower());
    // The list's order decides, not the highest count: the first word found in more than half of
    // the names gives the title. Three of five names with "invoice" pass, as 5 < 6; two of four
    // don't, as 4 < 4 is false.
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

} // namespace pellam::ArchiveReading
