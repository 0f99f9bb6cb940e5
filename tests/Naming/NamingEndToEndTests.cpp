// From real files to proposals: a folder of everyday files made on the spot, each named and placed as a person
// would, the user's rules and lessons changing the outcome, and a file that can't be read in time waiting.
#include "Naming/Pellamer.h"
#include "Naming/SampleFiles.h"
#include "Reading/ContentCache.h"
#include "Reading/Pictures/WarmUp.h"
#include "Support/AsyncTest.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

QCoro::Task<std::optional<Proposal>> optional(QCoro::Task<Proposal> task)
{
    co_return co_await task;
}

class NamingEndToEnd : public testing::Test
{
protected:
    // Text is recognised in this process, and the words lane has answered once, as after the application's start.
    static void SetUpTestSuite()
    {
        qputenv("QUILLORY_IN_PROCESS", "1");
        test::await(PictureReading::warmUp());
    }

    void SetUp() override
    {
        ContentCache::shared().use(std::nullopt);
        settings.useAppleIntelligence = false;
    }

    FileUrl write(const QString &name, const QByteArray &bytes) const
    {
        return FileUrl::fromPath(folder.write(name, bytes));
    }
    FileUrl watched() const { return FileUrl::fromPath(folder.path()); }
    FileUrl under(const QString &relative) const { return FileUrl::fromPath(folder.filePath(relative)); }

    Proposal answer(const FileUrl &file) const
    {
        return *test::await(optional(Pellamer(settings, lessons).firstAnswer(file, watched(), 60.0)));
    }

    test::TempFolder folder;
    PellamSettings settings;
    Lessons lessons;
};

QString described(const Proposal &proposal)
{
    return u"%1 → %2 [%3] sure=%4 sharpens=%5 why=%6 doubts=%7"_s.arg(
        proposal.newName, proposal.destinationFolder ? proposal.destinationFolder->path() : u"-"_s,
        proposal.category.label(), QString::number(proposal.sure), QString::number(proposal.sharpens),
        QString::number(proposal.why.size()), proposal.doubts.join(u" | "_s));
}

} // namespace

TEST_F(NamingEndToEnd, Probe)
{
    QList<FileUrl> files{
        write(u"scan0001.pdf"_s, test::samples::invoice()),
        write(u"IMG_2041.jpg"_s, test::samples::receiptPhoto()),
        write(u"document (3).pdf"_s, test::samples::bankStatement()),
        write(u"download.pdf"_s, test::samples::ticket()),
        write(u"Screenshot 2024-05-03 at 10.22.11.png"_s, test::samples::screenshotPicture()),
        write(u"Recording 12.wav"_s, test::samples::recording(2.0)),
        write(u"tool-setup.deb"_s, test::samples::installer()),
        write(u"files.zip"_s, test::samples::archive()),
        write(u"Document1.docx"_s, test::samples::contract()),
        write(u"Book1.xlsx"_s, test::samples::budget()),
        write(u"message.eml"_s, test::samples::mail()),
    };
    test::samples::writePhoto(folder.filePath(u"IMG_3301.jpg"_s), QDateTime(QDate(2023, 7, 14), QTime(18, 3, 22)));
    files.append(under(u"IMG_3301.jpg"_s));
    test::samples::writeMovie(folder.filePath(u"clip.mov"_s));
    files.append(under(u"clip.mov"_s));
    for (const QString &name : QDir(u"/work/shared/fixtures/einvoices"_s).entryList({u"*.pdf"_s})) {
        QFile::copy(u"/work/shared/fixtures/einvoices/"_s + name, folder.filePath(name));
        files.append(under(name));
    }
    for (const FileUrl &file : files) {
        const Proposal proposal = answer(file);
        qWarning().noquote() << file.fileName() << "::" << described(proposal);
    }
}
