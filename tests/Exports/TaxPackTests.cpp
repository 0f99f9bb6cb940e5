// The tax pack file and its summary PDF, each read back by tools of their own: Python's zipfile and csv modules,
// qpdf and poppler's pdfinfo and pdftotext.
#include "Exports/Papers.h"
#include "Exports/SummaryPdf.h"
#include "Exports/TaxPack.h"
#include "Exports/TaxPackMaker.h"
#include "Exports/WorkFolder.h"
#include "Foundation/PellamError.h"
#include "Support/InLocale.h"
#include "Support/ScopedVariable.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace pellam {
namespace {

using TaxPack::Period;
using test::filed;
using test::filedOn;

struct Run
{
    int exitCode = -1;
    QString out;
};

Run run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput())};
}

// What Python's zipfile reads in a zip: entry names, the first entry failing its CRC test (null when none), which
// names carry the UTF-8 flag, which files are not deflated, which entries are links, and the rows of the summary CSV.
const QString zipReader = uR"(
import csv, io, json, stat, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
infos = z.infolist()
rows = [list(csv.reader(io.StringIO(z.read(i).decode('utf-8'), newline='')))
        for i in infos if i.filename.endswith('/Summary.csv')]
print(json.dumps({
    'names': [i.filename for i in infos],
    'bad': z.testzip(),
    'plainNames': [i.filename for i in infos if not i.filename.isascii() and not i.flag_bits & 0x800],
    'stored': [i.filename for i in infos if not i.is_dir() and not stat.S_ISLNK(i.external_attr >> 16)
               and i.compress_type != zipfile.ZIP_DEFLATED],
    'links': [i.filename for i in infos if stat.S_ISLNK(i.external_attr >> 16)],
    'csv': rows[0] if rows else None,
    'contents': {n: z.read(n).decode('utf-8') for n in sys.argv[2:]},
}))
)"_s;

QJsonObject readZip(const QString &zip, const QStringList &contentsOf = {})
{
    const Run read = run(u"python3"_s, QStringList{u"-c"_s, zipReader, zip} + contentsOf);
    EXPECT_EQ(read.exitCode, 0) << read.out.toStdString();
    return QJsonDocument::fromJson(read.out.toUtf8()).object();
}

QStringList texts(const QJsonValue &array)
{
    QStringList result;
    for (const QJsonValue &value : array.toArray())
        result.append(value.toString());
    return result;
}

QList<QStringList> rows(const QJsonValue &array)
{
    QList<QStringList> result;
    for (const QJsonValue &row : array.toArray())
        result.append(texts(row));
    return result;
}

const QStringList csvHeader{u"Date"_s, u"Description"_s, u"Amount"_s, u"Currency"_s, u"Kind"_s, u"File"_s};

// Every file and folder left in `folder` whose name starts with `prefix` or ends with ".part".
QStringList leftovers(const QString &folder, const QString &prefix)
{
    QStringList found;
    for (const QFileInfo &item : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (item.fileName().startsWith(prefix) || item.fileName().endsWith(u".part"_s))
            found.append(item.fileName());
    return found;
}

// What a call threw: the file system's error (std::system_error), another exception, or nothing.
enum class Thrown { nothing, systemError, otherError };

Thrown thrownBy(const std::function<void()> &call)
{
    try {
        call();
    } catch (const std::system_error &) {
        return Thrown::systemError;
    } catch (const std::exception &) {
        return Thrown::otherError;
    }
    return Thrown::nothing;
}

class TaxPackMaking : public testing::Test
{
protected:
    test::TempFolder papers;
    test::TempFolder runtime;
    test::TempFolder out;
    test::ScopedVariable runtimeDir{"XDG_RUNTIME_DIR", runtime.path().toUtf8()};
    test::InLocale english{u"en_US"_s};
};

TEST_F(TaxPackMaking, PacksCopiesByKindWithSummariesUnderOneTopFolder)
{
    const HistoryEntry shop =
        filed(papers, {.name = u"Shop receipt 2025-01-15.pdf"_s, .kind = FileCategory::receipt, .amount = u"$5.50"_s});
    const HistoryEntry home = filed(
        papers, {.name = u"Home/Bill.pdf"_s, .amount = u"€10"_s, .filed = filedOn(2025, 2, 1), .contents = "first"});
    const HistoryEntry work = filed(
        papers, {.name = u"Work/Bill.pdf"_s, .amount = u"€20"_s, .filed = filedOn(2025, 3, 1), .contents = "second"});
    const HistoryEntry formula =
        filed(papers, {.name = u"=SUM(1) receipt 2025-04-02.pdf"_s, .kind = FileCategory::receipt, .amount = u"€1"_s});
    papers.write(u"Statement 2025-02.bundle/page.txt"_s, "page");
    ASSERT_EQ(::symlink("page.txt", papers.filePath(u"Statement 2025-02.bundle/latest"_s).toUtf8().constData()), 0);
    HistoryEntry bundle =
        filed(papers, {.name = u"Statement 2025-02.bundle"_s, .kind = FileCategory::bankStatement, .gone = true});
    const QList<HistoryEntry> history{
        home,
        work,
        shop,
        bundle,
        formula,
        filed(papers, {.name = u"Undone 2025-05-01.pdf"_s, .undone = true}),
        filed(papers, {.name = u"Beach 2025-05-01.jpg"_s, .kind = FileCategory::photo}),
        filed(papers, {.name = u"Old 2024-05-01.pdf"_s}),
    };
    const QString zip = out.filePath(u"Tax pack 2025.zip"_s);

    EXPECT_EQ(TaxPack::make(history, 2025, FileUrl::fromPath(zip)), 5);

    const QString top = u"Tax pack 2025/"_s;
    const QJsonObject read = readZip(zip, {top + u"Invoices/Bill.pdf"_s, top + u"Invoices/Bill 2.pdf"_s});
    EXPECT_EQ(
        texts(read[u"names"_s]),
        (QStringList{top, top + u"Bank statements/"_s, top + u"Bank statements/Statement 2025-02.bundle/"_s,
                     top + u"Bank statements/Statement 2025-02.bundle/latest"_s,
                     top + u"Bank statements/Statement 2025-02.bundle/page.txt"_s, top + u"Invoices/"_s,
                     top + u"Invoices/Bill 2.pdf"_s, top + u"Invoices/Bill.pdf"_s, top + u"Receipts/"_s,
                     top + u"Receipts/=SUM(1) receipt 2025-04-02.pdf"_s,
                     top + u"Receipts/Shop receipt 2025-01-15.pdf"_s, top + u"Summary.csv"_s, top + u"Summary.pdf"_s}));
    EXPECT_TRUE(read[u"bad"_s].isNull());
    EXPECT_TRUE(texts(read[u"stored"_s]).isEmpty());
    EXPECT_EQ(texts(read[u"links"_s]), QStringList{top + u"Bank statements/Statement 2025-02.bundle/latest"_s});
    EXPECT_EQ(read[u"contents"_s][top + u"Invoices/Bill.pdf"_s].toString(), u"first"_s);
    EXPECT_EQ(read[u"contents"_s][top + u"Invoices/Bill 2.pdf"_s].toString(), u"second"_s);
    EXPECT_EQ(rows(read[u"csv"_s]),
              (QList<QStringList>{
                  csvHeader,
                  {u"2025-01-15"_s, u"Shop receipt"_s, u"5.50"_s, u"$"_s, u"Receipt"_s, shop.to.path()},
                  {u"2025-02"_s, u"Statement"_s, u""_s, u""_s, u"Bank statement"_s, bundle.to.path()},
                  {u"2025-02-01"_s, u"Bill"_s, u"10.00"_s, u"€"_s, u"Invoice"_s, home.to.path()},
                  {u"2025-03-01"_s, u"Bill"_s, u"20.00"_s, u"€"_s, u"Invoice"_s, work.to.path()},
                  {u"2025-04-02"_s, u"'=SUM(1) receipt"_s, u"1.00"_s, u"€"_s, u"Receipt"_s, formula.to.path()},
              }));

    // The papers stay as they were, and nothing of the work is left behind.
    for (const HistoryEntry &paper : {home, work, shop, formula})
        EXPECT_TRUE(QFile::exists(paper.to.path())) << paper.to.path().toStdString();
    QFile first(home.to.path());
    ASSERT_TRUE(first.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), "first");
    EXPECT_TRUE(QFileInfo(papers.filePath(u"Statement 2025-02.bundle/latest"_s)).isSymLink());
    EXPECT_TRUE(leftovers(runtime.path(), u"QuilloryTaxPack-"_s).isEmpty());
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"Tax pack 2025.zip"_s});
}

TEST_F(TaxPackMaking, FinancialYearNameKeepsItsEnDashAndWhatHadTheNameStays)
{
    const QList<HistoryEntry> history{filed(papers, {.name = u"Rent invoice 2025-04-01.pdf"_s, .amount = u"€9"_s})};
    for (const bool folder : {false, true}) {
        const test::TempFolder target;
        const QString older = target.filePath(u"pack.zip"_s);
        if (folder)
            QDir().mkpath(older + u"/inside"_s);
        else
            target.write(u"pack.zip"_s, "an older file");

        EXPECT_EQ(TaxPack::make(history, Period::financial(2025), FileUrl::fromPath(older)), 1);

        if (folder) {
            EXPECT_TRUE(QFileInfo(older + u"/inside"_s).isDir());
        } else {
            QFile kept(older);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), "an older file");
        }
        const QJsonObject read = readZip(target.filePath(u"pack 2.zip"_s));
        const QString top = u"Tax pack FY 2025–26/"_s;
        EXPECT_EQ(texts(read[u"names"_s]),
                  (QStringList{top, top + u"Invoices/"_s, top + u"Invoices/Rent invoice 2025-04-01.pdf"_s,
                               top + u"Summary.csv"_s, top + u"Summary.pdf"_s}));
        EXPECT_TRUE(texts(read[u"plainNames"_s]).isEmpty());
        EXPECT_TRUE(read[u"bad"_s].isNull());
    }
}

TEST_F(TaxPackMaking, EmptyPeriodGivesThePackFolderWithTheSummariesOnly)
{
    const QList<HistoryEntry> history{filed(papers, {.name = u"Rent invoice 2025-05-01.pdf"_s})};
    const QString zip = out.filePath(u"April.zip"_s);

    EXPECT_EQ(TaxPack::make(history, Period::month(2025, 4), FileUrl::fromPath(zip)), 0);

    const QJsonObject read = readZip(zip);
    const QString top = u"Receipts April 2025/"_s;
    EXPECT_EQ(texts(read[u"names"_s]), (QStringList{top, top + u"Summary.csv"_s, top + u"Summary.pdf"_s}));
    EXPECT_EQ(rows(read[u"csv"_s]), QList<QStringList>{csvHeader});
    EXPECT_TRUE(leftovers(runtime.path(), u"QuilloryTaxPack-"_s).isEmpty());
}

TEST_F(TaxPackMaking, RunsOnAWorkerThread)
{
    const QList<HistoryEntry> history{filed(papers, {.name = u"Rent invoice 2025-05-01.pdf"_s, .amount = u"€9"_s})};
    const QString zip = out.filePath(u"pack.zip"_s);
    QFuture<qsizetype> made = QtConcurrent::run([&] { return TaxPack::make(history, 2025, FileUrl::fromPath(zip)); });
    made.waitForFinished();
    EXPECT_EQ(made.result(), 1);
    const QJsonObject read = readZip(zip);
    EXPECT_TRUE(read[u"bad"_s].isNull());
    EXPECT_EQ(texts(read[u"names"_s]).size(), 5);
}

TEST_F(TaxPackMaking, EveryFailureThrowsLeavesTheDestinationAsItWasAndCleansUp)
{
    struct Case
    {
        const char *what;
        bool paperWithPipe;  // a folder-like paper holding a named pipe, which cannot be copied
        QString destination; // relative to `out`
        bool destinationExists;
        QByteArray runtimeDir; // empty: the fixture's
        Thrown thrown;
    };
    const QList<Case> cases{
        // Not even root can make a folder in /proc.
        {"working folder cannot be made", false, u"pack.zip"_s, true, "/proc", Thrown::systemError},
        {"paper cannot be copied", true, u"pack.zip"_s, true, {}, Thrown::systemError},
        {"destination folder missing", false, u"missing/pack.zip"_s, false, {}, Thrown::otherError},
    };
    for (const Case &c : cases) {
        const test::ScopedVariable caseRuntime("XDG_RUNTIME_DIR",
                                               c.runtimeDir.isEmpty() ? runtime.path().toUtf8() : c.runtimeDir);
        test::TempFolder folder;
        test::TempFolder target;
        QList<HistoryEntry> history{filed(folder, {.name = u"Rent invoice 2025-05-01.pdf"_s})};
        if (c.paperWithPipe) {
            QDir().mkpath(folder.filePath(u"Pack 2025-05-02.bundle"_s));
            ASSERT_EQ(::mkfifo(folder.filePath(u"Pack 2025-05-02.bundle/pipe"_s).toUtf8().constData(), 0600), 0);
            history.append(filed(folder, {.name = u"Pack 2025-05-02.bundle"_s, .gone = true}));
        }
        const QString destination = target.filePath(c.destination);
        if (c.destinationExists)
            target.write(c.destination, "old");

        EXPECT_EQ(thrownBy([&] { TaxPack::make(history, 2025, FileUrl::fromPath(destination)); }), c.thrown) << c.what;

        if (c.destinationExists) {
            QFile old(destination);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly)) << c.what;
            EXPECT_EQ(old.readAll(), "old") << c.what;
        } else {
            EXPECT_FALSE(QFileInfo::exists(destination)) << c.what;
        }
        EXPECT_TRUE(leftovers(runtime.path(), u"QuilloryTaxPack-"_s).isEmpty()) << c.what;
        EXPECT_TRUE(leftovers(QFileInfo(destination).path(), u"."_s + QFileInfo(destination).fileName()).isEmpty())
            << c.what;
    }
}

TEST(WorkFolder, IsMadeForTheUserAloneInTheRuntimeFolderElseTheTemporaryOneAndRemovedWithItsContents)
{
    test::TempFolder runtime;
    struct Case
    {
        std::optional<QByteArray> runtimeDir;
        QString base;
    };
    for (const Case &c : QList<Case>{{runtime.path().toUtf8(), runtime.path()}, {std::nullopt, QDir::tempPath()}}) {
        const test::ScopedVariable variable("XDG_RUNTIME_DIR", c.runtimeDir);
        QString path;
        {
            const WorkFolder work;
            path = work.url().path();
            const QFileInfo folder(path);
            EXPECT_EQ(folder.path(), FileUrl::fromPath(c.base).path());
            EXPECT_TRUE(QRegularExpression(u"^QuilloryTaxPack-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$"_s)
                            .match(folder.fileName())
                            .hasMatch())
                << path.toStdString();
            struct stat facts;
            ASSERT_EQ(::stat(work.url().nativePath().constData(), &facts), 0);
            EXPECT_EQ(facts.st_mode & 07777, 0700u);
            QDir().mkpath(path + u"/Tax pack 2025/Invoices"_s);
            QFile paper(path + u"/Tax pack 2025/Invoices/Bill.pdf"_s);
            ASSERT_TRUE(paper.open(QIODevice::WriteOnly));
            paper.close();
            // A copied folder keeps its mode: a read-only one must not keep its copies behind.
            ASSERT_EQ(::chmod((path + u"/Tax pack 2025/Invoices"_s).toUtf8().constData(), 0500), 0);
        }
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    }
}

// The summary PDF of `count` invoices spread over the months of 2025.
QList<HistoryEntry> invoices(int count)
{
    QList<HistoryEntry> result;
    for (int n = 0; n < count; ++n) {
        HistoryEntry entry;
        const QString date = QDate(2025, n % 12 + 1, n / 12 + 1).toString(Qt::ISODate);
        entry.to = FileUrl::fromPath(u"/papers/Vendor%1 invoice %2.pdf"_s.arg(n).arg(date));
        entry.date = filedOn(2025, 6, 1);
        entry.category = FileCategory::invoice;
        entry.amount = u"€%1.25"_s.arg(n + 1);
        result.append(entry);
    }
    return result;
}

struct PdfFacts
{
    QString title;
    QString creator;
    QString pageSize;
    int pages = 0;
};

PdfFacts pdfFacts(const QString &pdf)
{
    const Run info = run(u"pdfinfo"_s, {pdf});
    EXPECT_EQ(info.exitCode, 0);
    PdfFacts facts;
    for (const QString &line : info.out.split(u'\n')) {
        const QString value = line.section(u':', 1).trimmed();
        if (line.startsWith(u"Title:"_s))
            facts.title = value;
        else if (line.startsWith(u"Creator:"_s))
            facts.creator = value;
        else if (line.startsWith(u"Page size:"_s))
            facts.pageSize = value;
        else if (line.startsWith(u"Pages:"_s))
            facts.pages = value.toInt();
    }
    return facts;
}

// The text of pages `first` to `last`, every run of white space made one space.
QString pdfText(const QString &pdf, int first, int last)
{
    const Run text =
        run(u"pdftotext"_s, {u"-f"_s, QString::number(first), u"-l"_s, QString::number(last), pdf, u"-"_s});
    EXPECT_EQ(text.exitCode, 0);
    return text.out.simplified();
}

TEST(SummaryPdf, SixtyPapersRunOnToASecondPageWithoutHeadings)
{
    const test::InLocale english(u"en_US"_s);
    test::TempFolder folder;
    const QString pdf = folder.filePath(u"Summary.pdf"_s);
    TaxPack::summaryPDF(invoices(60), u"2025"_s, FileUrl::fromPath(pdf));

    EXPECT_EQ(run(u"qpdf"_s, {u"--check"_s, pdf}).exitCode, 0);
    const PdfFacts facts = pdfFacts(pdf);
    EXPECT_EQ(facts.title, u"Tax pack 2025"_s);
    EXPECT_EQ(facts.creator, u"Quillory"_s);
    EXPECT_TRUE(facts.pageSize.startsWith(u"595 x 842 pts"_s)) << facts.pageSize.toStdString();
    EXPECT_EQ(facts.pages, 2);

    const QString first = pdfText(pdf, 1, 1);
    for (const QString &expected : {u"2025"_s, u"60 papers, copied as filed"_s, u"Invoices"_s, u"Jan 2025"_s,
                                    u"Dec 2025"_s, u"Vendor59"_s, u"2025-01-01"_s, u"Vendor0 invoice"_s, u"€1.25"_s})
        EXPECT_TRUE(first.contains(expected)) << expected.toStdString() << " in " << first.toStdString();
    EXPECT_TRUE(QString(first).remove(u' ').contains(u"MONTHBYMONTH"_s));
    const QString second = pdfText(pdf, 2, 2);
    EXPECT_TRUE(second.contains(u"Vendor59 invoice"_s)) << second.toStdString();
    EXPECT_TRUE(second.contains(u"€60.25"_s)) << second.toStdString();
    EXPECT_FALSE(QString(second).remove(u' ').contains(u"MONTHBYMONTH"_s));
    EXPECT_FALSE(second.contains(u"copied as filed"_s));
}

TEST(SummaryPdf, SubtitleCountsThePapers)
{
    const test::InLocale english(u"en_US"_s);
    struct Case
    {
        int count;
        QString subtitle;
    };
    for (const Case &c : QList<Case>{{0, u"0 papers, copied as filed"_s}, {1, u"1 paper, copied as filed"_s}}) {
        test::TempFolder folder;
        const QString pdf = folder.filePath(u"Summary.pdf"_s);
        TaxPack::summaryPDF(invoices(c.count), u"April 2025"_s, FileUrl::fromPath(pdf));
        EXPECT_EQ(pdfFacts(pdf).pages, 1);
        const QString text = pdfText(pdf, 1, 1);
        EXPECT_TRUE(text.contains(c.subtitle)) << text.toStdString();
        EXPECT_TRUE(text.contains(u"April 2025"_s)) << text.toStdString();
        EXPECT_EQ(text.contains(u"Invoices"_s), c.count > 0) << text.toStdString();
    }
}

TEST(SummaryPdf, LongNamesAreCutNotWrapped)
{
    const test::InLocale english(u"en_US"_s);
    test::TempFolder folder;
    HistoryEntry entry = invoices(1).front();
    const QString longName = u"Averyveryverylongcompanyname Limited and partners of the far north tailpiece"_s;
    entry.to = FileUrl::fromPath(u"/papers/"_s + longName + u" invoice 2025-01-02.pdf"_s);
    const QString pdf = folder.filePath(u"Summary.pdf"_s);
    TaxPack::summaryPDF({entry}, u"2025"_s, FileUrl::fromPath(pdf));
    const QString text = pdfText(pdf, 1, 1);
    EXPECT_TRUE(text.contains(longName.left(58))) << text.toStdString();
    EXPECT_FALSE(text.contains(u"tailpiece"_s)) << text.toStdString();
}

TEST(SummaryPdf, AMissingFolderThrowsMissingWithThePdfsUrl)
{
    test::TempFolder folder;
    const FileUrl pdf = FileUrl::fromPath(folder.filePath(u"missing/Summary.pdf"_s));
    try {
        TaxPack::summaryPDF(invoices(3), u"2025"_s, pdf);
        FAIL() << "no error";
    } catch (const PellamError &error) {
        EXPECT_EQ(error.kind(), PellamError::Kind::missing);
        EXPECT_EQ(error.url(), pdf);
    }
    EXPECT_FALSE(QFileInfo::exists(pdf.path()));
}

} // namespace
} // namespace pellam
