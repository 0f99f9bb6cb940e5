// The extension readers' dispatch and finish, and XML helpers that scan in linear time whatever the input.
#include "Reading/Formats.h"

#include "Async/Async.h"
#include "Foundation/Regex.h"
#include "Foundation/UnicodeText.h"
#include "Reading/Documents/ArchiveReading.h"
#include "Reading/Documents/BookReading.h"
#include "Reading/Documents/CalendarReading.h"
#include "Reading/Documents/MailReading.h"
#include "Reading/Documents/OfficeReading.h"
#include "Reading/Documents/OldOfficeReading.h"
#include "Reading/Documents/PassReading.h"
#include "Reading/Documents/TextReading.h"
#include "Reading/Documents/WebArchiveReading.h"

#include <QStringDecoder>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Formats {

// A function-local static is built once even when several threads make the first call together,
// and the reference stays valid afterwards. "xls" and "xlt" are also in oldOffice(), so membership
// here doesn't tell which reader takes a file.
const QSet<QString> &spreadsheets()
{
    static const QSet<QString> set{u"xlsx"_s, u"xlsm"_s, u"xls"_s,     u"xlt"_s,
                                   u"csv"_s,  u"tsv"_s,  u"numbers"_s, u"ods"_s};
    return set;
}

const QSet<QString> &presentations()
{
    static const QSet<QString> set{u"pptx"_s, u"ppt"_s, u"pps"_s, u"pot"_s, u"key"_s, u"odp"_s};
    return set;
}

// Decides the reader in readByExtension(). Each name here is also in spreadsheets() or
// presentations(), so a change to this set usually needs the same change there.
const QSet<QString> &oldOffice()
{
    static const QSet<QString> set{u"xls"_s, u"xlt"_s, u"ppt"_s, u"pps"_s, u"pot"_s};
    return set;
}

const QSet<QString> &readable()
{
    static const QSet<QString> set = [] {
        // The union drops the five names the sets share: 8 + 6 + 5 names give 14, and the ten
        // below make 24. An extension added without a branch in readByExtension() would pass the
        // check in read() and give an empty record.
        QSet<QString> all = spreadsheets() + presentations() + oldOffice();
        for (const char16_t *extension :
             {u"pages", u"odt", u"eml", u"emlx", u"ics", u"vcf", u"pkpass", u"epub", u"zip", u"webarchive"})
            all.insert(QString::fromUtf16(extension));
        return all;
    }();
    return set;
}

QCoro::Task<std::optional<FileContent>> read(const FileFacts &facts)
{
    const QString extension = facts.fileExtension.toLower();
    if (!readable().contains(extension))
        co_return std::nullopt;
    // Copied before the coroutine first suspends: `facts` is a reference to the caller's object,
    // which may be gone by the time the pool runs the lambda.
    const FileUrl url = facts.url;
    co_return co_await onPool([url, extension] { return finished(readByExtension(url, extension)); });
}

FileContent readByExtension(const FileUrl &url, const QString &extension)
{
    FileContent content;
    // Turns a reader's "nothing" into an empty record, so that a failed reading looks the same
    // from every branch.
    const auto whole = [](std::optional<FileContent> record) { return record.value_or(FileContent()); };
    if (extension == u"xlsx" || extension == u"xlsm") {
        content.text = xlsx(url).value_or(QString());
    } else if (extension == u"csv" || extension == u"tsv") {
        content.text = ContentReader::readPrefix(url).value_or(QString());
    } else if (extension == u"pptx") {
        if (auto slides = pptx(url)) {
            content.text = slides->text;
            content.documentTitle = slides->title;
        }
    } else if (extension == u"odt" || extension == u"ods" || extension == u"odp") {
        content.text = openDocument(url).value_or(QString());
    } else if (extension == u"pages" || extension == u"numbers" || extension == u"key") {
        content.text = previewText(url);
    } else if (oldOffice().contains(extension)) {
        // One reader serves all five old types, so it is told which one it has.
        content.text = oldOfficeText(url, extension);
    } else if (extension == u"eml" || extension == u"emlx") {
        content = whole(email(url));
    } else if (extension == u"ics") {
        content = whole(calendar(url));
    } else if (extension == u"vcf") {
        content = whole(contact(url));
    } else if (extension == u"pkpass") {
        content = whole(pass(url));
    } else if (extension == u"epub") {
        content = whole(book(url));
    } else if (extension == u"zip") {
        content = whole(archive(url));
    } else if (extension == u"webarchive") {
        content = whole(webArchive(url));
    }
    return content;
}

FileContent finished(FileContent content)
{
    // The cut comes before the clean-up, so the limit counts characters of the raw text and the
    // clean-up never handles more than 6000 of them, however large the file.
    content.text = ContentReader::pellam(leadingGraphemes(content.text, mostTextCharacters));
    // An absent title or sender stays absent instead of becoming an empty string.
    if (content.documentTitle)
        content.documentTitle = leadingGraphemes(*content.documentTitle, mostTitleCharacters);
    if (content.sender)
        content.sender = leadingGraphemes(*content.sender, mostSenderCharacters);
    return content;
}

} // namespace pellam::Formats
