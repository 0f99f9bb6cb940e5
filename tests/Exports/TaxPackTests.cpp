// The tax pack file and its summary PDF, each read back by tools of their own: Python's zipfile and csv modules,
// qpdf and poppler's pdfinfo and pdftotext.
#include "Exports/Papers.h"
#include "Exports/SummaryPdf.h"
#include "Exports/TaxPack.h"
#include "Exports/TaxPackMaker.h"
#include "Exports/WorkFolder.h"
#include "Exports/ZipArchive.h"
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
#include <QScopeGuard>
#include <QtConcurrent/QtConcurrentRun>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
// names carry the UTF-8 flag, which files are not deflated, which entries are links, each entry's permission bits
// as unzip tools set them, and the rows of the summary CSV.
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
    'modes': {i.filename: stat.S_IMODE(i.external_attr >> 16) for i in infos},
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

const QStringList csvHeader{u"Date"_s, u"Description"_s, u"Amount"_s, u"Currency"_s, u"Kind"_s, u"File"_s, u"Note"_s};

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
                     top + u"Bank statements/Statement 2025-02.bundle/page.txt"_s, top + u"Invoices/"_s,
                     top + u"Invoices/Bill 2.pdf"_s, top + u"Invoices/Bill.pdf"_s, top + u"Receipts/"_s,
                     top + u"Receipts/=SUM(1) receipt 2025-04-02.pdf"_s,
                     top + u"Receipts/Shop receipt 2025-01-15.pdf"_s, top + u"Summary.csv"_s, top + u"Summary.pdf"_s}));
    EXPECT_TRUE(read[u"bad"_s].isNull());
    EXPECT_TRUE(texts(read[u"stored"_s]).isEmpty());
    EXPECT_TRUE(texts(read[u"links"_s]).isEmpty());
    EXPECT_EQ(read[u"contents"_s][top + u"Invoices/Bill.pdf"_s].toString(), u"first"_s);
    EXPECT_EQ(read[u"contents"_s][top + u"Invoices/Bill 2.pdf"_s].toString(), u"second"_s);
    EXPECT_EQ(rows(read[u"csv"_s]),
              (QList<QStringList>{
                  csvHeader,
                  {u"2025-01-15"_s, u"Shop receipt"_s, u"5.50"_s, u"$"_s, u"Receipt"_s,
                   u"Receipts/Shop receipt 2025-01-15.pdf"_s, u""_s},
                  {u"2025-02"_s, u"Statement"_s, u""_s, u""_s, u"Bank statement"_s,
                   u"Bank statements/Statement 2025-02.bundle"_s, u"1 link inside left out"_s},
                  {u"2025-02-01"_s, u"Bill"_s, u"10.00"_s, u"€"_s, u"Invoice"_s, u"Invoices/Bill.pdf"_s, u""_s},
                  {u"2025-03-01"_s, u"Bill"_s, u"20.00"_s, u"€"_s, u"Invoice"_s, u"Invoices/Bill 2.pdf"_s, u""_s},
                  {u"2025-04-02"_s, u"'=SUM(1) receipt"_s, u"1.00"_s, u"€"_s, u"Receipt"_s,
                   u"Receipts/=SUM(1) receipt 2025-04-02.pdf"_s, u""_s},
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

// A symbolic link at `link` to `target`.
void linkTo(const QString &target, const QString &link)
{
    ASSERT_EQ(::symlink(target.toUtf8().constData(), link.toUtf8().constData()), 0) << link.toStdString();
}

TEST_F(TaxPackMaking, APaperThatIsALinkIsLeftOutWithANoteAndNothingItLeadsToIsPacked)
{
    papers.write(u"Private/notes.txt"_s, "the user's own words");
    papers.write(u"Private/Folder/inside.txt"_s, "inside");
    struct Link
    {
        QString name;
        QString target;
        FileCategory kind;
    };
    const QList<Link> links{
        {u"Host invoice 2025-03-01.pdf"_s, u"/etc/hostname"_s, FileCategory::invoice},
        {u"Notes receipt 2025-03-02.pdf"_s, papers.filePath(u"Private/notes.txt"_s), FileCategory::receipt},
        {u"Folder receipt 2025-03-03.pdf"_s, papers.filePath(u"Private/Folder"_s), FileCategory::receipt},
    };
    QList<HistoryEntry> history;
    for (const Link &link : links) {
        linkTo(link.target, papers.filePath(link.name));
        history.append(filed(papers, {.name = link.name, .kind = link.kind, .gone = true}));
    }
    history.append(
        filed(papers, {.name = u"Rent receipt 2025-03-04.pdf"_s, .kind = FileCategory::receipt, .amount = u"€9"_s}));
    const QString zip = out.filePath(u"pack.zip"_s);

    EXPECT_EQ(TaxPack::make(history, 2025, FileUrl::fromPath(zip)), 1);

    // No folder for the invoices: their one paper stayed out.
    const QString top = u"Tax pack 2025/"_s;
    const QJsonObject read = readZip(zip);
    EXPECT_EQ(texts(read[u"names"_s]),
              (QStringList{top, top + u"Receipts/"_s, top + u"Receipts/Rent receipt 2025-03-04.pdf"_s,
                           top + u"Summary.csv"_s, top + u"Summary.pdf"_s}));
    const QString leftOut = u"Left out: a link to another file"_s;
    EXPECT_EQ(rows(read[u"csv"_s]),
              (QList<QStringList>{
                  csvHeader,
                  {u"2025-03-01"_s, u"Host invoice"_s, u""_s, u""_s, u"Invoice"_s, u""_s, leftOut},
                  {u"2025-03-02"_s, u"Notes receipt"_s, u""_s, u""_s, u"Receipt"_s, u""_s, leftOut},
                  {u"2025-03-03"_s, u"Folder receipt"_s, u""_s, u""_s, u"Receipt"_s, u""_s, leftOut},
                  {u"2025-03-04"_s, u"Rent receipt"_s, u"9.00"_s, u"€"_s, u"Receipt"_s,
                   u"Receipts/Rent receipt 2025-03-04.pdf"_s, u""_s},
              }));
    for (const Link &link : links)
        EXPECT_TRUE(QFileInfo(papers.filePath(link.name)).isSymLink()) << link.name.toStdString();
}

TEST_F(TaxPackMaking, EntryNamesArePortableUtf8AndDistinctWithoutRegardToCase)
{
    const HistoryEntry upper = filed(papers, {.name = u"A/Bill 2025-05-01.pdf"_s, .contents = "upper"});
    const HistoryEntry lower = filed(papers, {.name = u"B/bill 2025-05-01.pdf"_s, .contents = "lower"});
    const QString oddName = u"a\\b:c*d?e\"f<g>h|i\u0001j\u202Ek"_s;
    const HistoryEntry odd = filed(papers, {.name = u"C/"_s + oddName + u" 2025-05-02.pdf"_s});
    // A folder-like paper holding a name in Latin-1, a link, and two folders whose names differ only by case.
    papers.write(u"Scan 2025-05-03.bundle/Pages/one.txt"_s, "one");
    papers.write(u"Scan 2025-05-03.bundle/pages/two.txt"_s, "two");
    const QByteArray latin1 = QFile::encodeName(papers.filePath(u"Scan 2025-05-03.bundle/caf"_s)) + "\xe9.txt";
    // QDir cannot name it, so the temporary folder could not remove it.
    const auto removeLatin1 = qScopeGuard([&] { ::unlink(latin1.constData()); });
    const int made = ::open(latin1.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    ASSERT_EQ(::write(made, "latin", 5), 5);
    ::close(made);
    linkTo(u"/etc/hostname"_s, papers.filePath(u"Scan 2025-05-03.bundle/host"_s));
    const HistoryEntry scan =
        filed(papers, {.name = u"Scan 2025-05-03.bundle"_s, .kind = FileCategory::taxDocument, .gone = true});
    const QString zip = out.filePath(u"pack.zip"_s);

    EXPECT_EQ(TaxPack::make({upper, lower, odd, scan}, 2025, FileUrl::fromPath(zip)), 4);

    const QString top = u"Tax pack 2025/"_s;
    const QString invoices = top + u"Invoices/"_s;
    const QString bundle = top + u"Tax documents/Scan 2025-05-03.bundle/"_s;
    const QJsonObject read =
        readZip(zip, {invoices + u"bill 2025-05-01 2.pdf"_s, bundle + u"caf_.txt"_s, bundle + u"pages 2/two.txt"_s});
    EXPECT_EQ(texts(read[u"names"_s]),
              (QStringList{top, invoices, invoices + u"Bill 2025-05-01.pdf"_s,
                           invoices + u"a_b_c_d_e_f_g_h_i_j_k 2025-05-02.pdf"_s, invoices + u"bill 2025-05-01 2.pdf"_s,
                           top + u"Summary.csv"_s, top + u"Summary.pdf"_s, top + u"Tax documents/"_s, bundle,
                           bundle + u"Pages/"_s, bundle + u"Pages/one.txt"_s, bundle + u"caf_.txt"_s,
                           bundle + u"pages 2/"_s, bundle + u"pages 2/two.txt"_s}));
    EXPECT_TRUE(texts(read[u"plainNames"_s]).isEmpty());
    EXPECT_TRUE(read[u"bad"_s].isNull());
    EXPECT_EQ(read[u"contents"_s][invoices + u"bill 2025-05-01 2.pdf"_s].toString(), u"lower"_s);
    EXPECT_EQ(read[u"contents"_s][bundle + u"caf_.txt"_s].toString(), u"latin"_s);
    EXPECT_EQ(read[u"contents"_s][bundle + u"pages 2/two.txt"_s].toString(), u"two"_s);
    EXPECT_EQ(
        rows(read[u"csv"_s]),
        (QList<QStringList>{
            csvHeader,
            {u"2025-05-01"_s, u"Bill"_s, u""_s, u""_s, u"Invoice"_s, u"Invoices/Bill 2025-05-01.pdf"_s, u""_s},
            {u"2025-05-01"_s, u"bill"_s, u""_s, u""_s, u"Invoice"_s, u"Invoices/bill 2025-05-01 2.pdf"_s, u""_s},
            {u"2025-05-02"_s, oddName, u""_s, u""_s, u"Invoice"_s, u"Invoices/a_b_c_d_e_f_g_h_i_j_k 2025-05-02.pdf"_s,
             u""_s},
            {u"2025-05-03"_s, u"Scan"_s, u""_s, u""_s, u"Tax document"_s, u"Tax documents/Scan 2025-05-03.bundle"_s,
             u"1 link inside left out; 1 name inside renamed: it was not UTF-8"_s},
        }));
}

TEST_F(TaxPackMaking, FoldersUnpackWithMode0755AndFilesWith0644WhateverTheirModesHere)
{
    const HistoryEntry open = filed(papers, {.name = u"Open invoice 2025-01-01.pdf"_s});
    const HistoryEntry own = filed(papers, {.name = u"Own invoice 2025-01-02.pdf"_s});
    const QString page = papers.write(u"Kept 2025-01-03.bundle/page.sh"_s, "echo");
    const HistoryEntry kept = filed(papers, {.name = u"Kept 2025-01-03.bundle"_s, .gone = true});
    for (const auto &[path, mode] : QList<std::pair<QString, mode_t>>{
             {open.to.path(), 0777}, {own.to.path(), 0600}, {page, 0700}, {kept.to.path(), 0700}})
        ASSERT_EQ(::chmod(path.toUtf8().constData(), mode), 0) << path.toStdString();
    const QString zip = out.filePath(u"pack.zip"_s);

    EXPECT_EQ(TaxPack::make({open, own, kept}, 2025, FileUrl::fromPath(zip)), 3);

    const QJsonObject modes = readZip(zip)[u"modes"_s].toObject();
    EXPECT_EQ(modes.size(), 8);
    for (auto entry = modes.begin(); entry != modes.end(); ++entry)
        EXPECT_EQ(entry.value().toInt(), entry.key().endsWith(u'/') ? 0755 : 0644) << entry.key().toStdString();
}

TEST(ZipArchive, ALinkInTheFolderThrowsAndLeavesTheDestinationAsItWas)
{
    test::TempFolder folder;
    test::TempFolder out;
    folder.write(u"Pack/page.txt"_s, "page");
    linkTo(u"/etc/hostname"_s, folder.filePath(u"Pack/host"_s));
    const QString zip = out.write(u"pack.zip"_s, "old");

    EXPECT_THROW(ZipArchive::write(FileUrl::fromPath(folder.filePath(u"Pack"_s)), FileUrl::fromPath(zip)),
                 std::runtime_error);

    QFile old(zip);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{u"pack.zip"_s});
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
