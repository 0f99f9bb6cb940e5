// Clean-up on its own, over watched folders the test holds: where "Old files" lies, what a set-aside and a split
// announce and in which order, and a look for documents; no application model.
#include "Model/CleanUp.h"

#include "Support/Patience.h"
#include "Support/SamplePdf.h"
#include "Support/TempFolder.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Clean-up watching "Photos" and, inside it, "Photos/Trips", in that order; what it announces is written down in order.
struct Alone
{
    Alone()
    {
        QObject::connect(&cleanUp, &CleanUp::told, [this](const QString &sentence) { told.append(sentence); });
        QObject::connect(&cleanUp, &CleanUp::told, [this] { events.append(u"told"_s); });
        QObject::connect(&cleanUp, &CleanUp::lookingThrough, [this](const std::optional<FileUrl> &pdf) {
            events.append(u"looking "_s + (pdf ? pdf->fileName() : u"none"_s));
        });
        QObject::connect(&cleanUp, &CleanUp::filesMoved,
                         [this](const QList<HistoryEntry> &entries, const QStringList &failures) {
                             moved.append(entries);
                             events.append(u"moved %1, %2 failed"_s.arg(entries.size()).arg(failures.size()));
                         });
        QObject::connect(&cleanUp, &CleanUp::stackSplit,
                         [this](const FileUrl &scan) { events.append(u"split "_s + scan.fileName()); });
    }
    FileUrl write(const QString &path, const QByteArray &content = "kept for years") const
    {
        return FileUrl::fromPath(home.write(path, content));
    }
    FileUrl at(const QString &path) const { return FileUrl::fromPath(home.filePath(path)); }
    // Waits for the set-asides asked for to be over.
    void waitForSetAside()
    {
        QSignalSpy busy(&cleanUp, &CleanUp::settingAsideChanged);
        while (cleanUp.settingAside())
            ASSERT_TRUE(busy.wait(test::patience()));
    }

    test::TempFolder home;
    QList<FileUrl> watched{at(u"Photos"_s), at(u"Photos/Trips"_s)};
    std::optional<FileUrl> lookingInside;
    QStringList events;
    QStringList told;
    QList<HistoryEntry> moved;
    CleanUp cleanUp{{
        [this] { return watched; },
        [this] { return lookingInside; },
        [this](const QUrl &file) { events.append(u"shown "_s + file.fileName()); },
        [](const char *, const std::function<void()> &change) { change(); },
    }};
};

CleanupItem untouched(const FileUrl &file)
{
    return {file, {CleanupReason::Untouched{400}}, 14};
}

test::PdfPage page(const QString &title)
{
    return {{{title, 12, 72, 740},
             {u"Body text that runs on well past forty characters of words."_s, 12, 72, 720},
             {u"1/1"_s, 12, 72, 700}}};
}

} // namespace

// A file goes into "Old files" of the first watched folder, in the folders' order as they are now, that holds it;
// beside itself when none does.
TEST(CleanUpAlone, OldFilesOfTheFirstWatchedFolderHoldingTheFile)
{
    Alone alone;
    const struct
    {
        QList<FileUrl> watched;
        QString file;
        QString oldFiles;
    } cases[] = {
        {alone.watched, u"Photos/a.jpg"_s, u"Photos/Old files"_s},
        {alone.watched, u"Photos/Trips/b.jpg"_s, u"Photos/Old files"_s},
        {{alone.at(u"Photos/Trips"_s), alone.at(u"Photos"_s)}, u"Photos/Trips/b.jpg"_s, u"Photos/Trips/Old files"_s},
        {alone.watched, u"Elsewhere/c.jpg"_s, u"Elsewhere/Old files"_s},
        {{}, u"Photos/a.jpg"_s, u"Photos/Old files"_s},
    };
    for (const auto &one : cases) {
        SCOPED_TRACE(one.file.toStdString());
        alone.watched = one.watched;
        EXPECT_EQ(alone.cleanUp.oldFilesFor(alone.at(one.file)), alone.at(one.oldFiles));
    }
}

// The files that could not be moved are told before the moves are announced, so that a failed save of the history
// can follow them; with nothing to move the moves are announced all the same, and nothing is told.
TEST(CleanUpAlone, ASetAsideTellsItsFailuresThenAnnouncesItsMoves)
{
    Alone alone;
    const FileUrl top = alone.write(u"Photos/Notes.txt"_s);
    const FileUrl nested = alone.write(u"Photos/Trips/List.txt"_s);
    const FileUrl gone = alone.at(u"Photos/Gone.txt"_s);

    alone.cleanUp.setAside({untouched(top), untouched(gone), untouched(nested)}, false);
    alone.waitForSetAside();

    EXPECT_EQ(alone.events, (QStringList{u"told"_s, u"moved 2, 1 failed"_s}));
    ASSERT_EQ(alone.told.size(), 1);
    EXPECT_TRUE(alone.told.constFirst().contains(u"Gone.txt"_s)) << alone.told.constFirst().toStdString();
    ASSERT_EQ(alone.moved.size(), 2);
    EXPECT_EQ(alone.moved[0].to, alone.at(u"Photos/Old files/Notes.txt"_s));
    EXPECT_EQ(alone.moved[1].to, alone.at(u"Photos/Old files/List.txt"_s));
    EXPECT_EQ(alone.moved[0].batch, alone.moved[1].batch);
    EXPECT_TRUE(QFileInfo::exists(alone.moved[1].to.path()));
    EXPECT_FALSE(QFileInfo::exists(nested.path()));

    alone.cleanUp.setAside({}, true);
    alone.waitForSetAside();
    EXPECT_EQ(alone.events.mid(2), QStringList{u"moved 0, 0 failed"_s});
}

// A look for documents shows in the banner while it runs and ends with an offer; splitting announces the scan's move,
// then the split (for the pages to read again), then shows the first new document. A look while one runs does nothing.
TEST(CleanUpAlone, ALookOffersTheDocumentsAndASplitAnnouncesItsMoves)
{
    Alone alone;
    const FileUrl scan = alone.write(u"Photos/scan.pdf"_s,
                                     test::samplePdf({page(u"Electricity Bill March"_s), page(u"Council letter"_s)}));
    alone.lookingInside = alone.at(u"Photos/other.pdf"_s);
    alone.cleanUp.lookForDocuments(scan);
    EXPECT_TRUE(alone.events.isEmpty());
    alone.lookingInside.reset();

    QSignalSpy offered(&alone.cleanUp, &CleanUp::splitOfferChanged);
    alone.cleanUp.lookForDocuments(scan);
    ASSERT_TRUE(offered.wait(test::patience(60'000)));
    ASSERT_TRUE(alone.cleanUp.splitOffer());
    EXPECT_EQ(alone.cleanUp.splitOffer()->parts.size(), 2);
    EXPECT_EQ(alone.events, (QStringList{u"looking scan.pdf"_s, u"looking none"_s}));

    bool done = false;
    alone.events.clear();
    alone.cleanUp.split(*alone.cleanUp.splitOffer(), [&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, test::patience(60'000)));
    ASSERT_EQ(alone.events.size(), 3) << alone.events.join(u", "_s).toStdString();
    EXPECT_EQ(alone.events.mid(0, 2), (QStringList{u"moved 1, 0 failed"_s, u"split scan.pdf"_s}));
    EXPECT_TRUE(alone.events[2].startsWith(u"shown "_s));
    ASSERT_EQ(alone.moved.size(), 1);
    EXPECT_EQ(alone.moved.constFirst().to, alone.at(u"Photos/Old files/scan.pdf"_s));
}

// A PDF that doesn't open is said so once the look ends.
TEST(CleanUpAlone, APdfThatDoesNotOpenIsTold)
{
    Alone alone;
    const FileUrl broken = alone.write(u"Photos/broken.pdf"_s, "no PDF at all");
    QSignalSpy told(&alone.cleanUp, &CleanUp::told);
    alone.cleanUp.lookForDocuments(broken);
    ASSERT_TRUE(told.wait(test::patience()));
    EXPECT_EQ(alone.events, (QStringList{u"looking broken.pdf"_s, u"looking none"_s, u"told"_s}));
    EXPECT_EQ(alone.told, QStringList{u"Quillory couldn’t open “broken.pdf”."_s});
}
