// Camera-card offers and imports on their own, over preferences, progress, folders and a page the test holds: a fake
// card in a temporary folder, mounts handed in by the test, the copies' sort recorded and the rest before it stepped.
#include "Model/CameraImport.h"

#include "Model/Banners.h"
#include "Model/LaunchArguments.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/WatchedFolders.h"

#include "FakeCard.h"
#include "FakeClock.h"

#include "Platform/MountWatch.h"
#include "Platform/UserDefaults.h"
#include "Reading/Pictures/CameraCard.h"

#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives card offers and imports on real files in a temporary folder, without the rest of the
// application. A test puts a card into `table` and passes that to `mounts`, which `import`
// follows: it lists the card and may make an offer, which `importInto` accepts while stepping the
// fake clock until the run ends. What the import does on the way gathers in `listed`, `sorted`,
// `told` and `progress`, and the tests compare these with the files on disk, the preferences, the
// watched folders and the navigation. The import is built from the other members, so they are
// declared before it, and it has to be dropped before one of them is replaced.
struct Alone
{
    Alone()
    {
        makeImport();
        QObject::connect(&banners, &Banners::importingChanged, [this] {
            const auto now = banners.importing();
            progress.append(now ? u"%1/%2"_s.arg(now->first).arg(now->second) : u"none"_s);
        });
    }
    // Also called in the middle of a test to play a restart. It reads `*preferences` at the time
    // of the call, so after new preferences are put in place the import has to be built again to
    // use them.
    void makeImport()
    {
        import = std::make_unique<CameraImport>(CameraImport::Sources{
            .preferences = *preferences,
            .banners = banners,
            .watchedFolders = watched,
            .navigation = navigation,
            .sortNow = [this](QList<FileUrl> files) -> QCoro::Task<> {
                // Keeps the list and finishes at once, so the copies stay in the import folder
                // under the names they were given and a test can look at them there.
                sorted.append(files);
        co_return;
    }
    , .pause = clock.pause(),
        });
        import->follow(mounts);
        // The spy belongs to one import, so its count starts again at zero whenever the import is
        // rebuilt.
        listed = std::make_unique<QSignalSpy>(import.get(), &CameraImport::listed);
        QObject::connect(import.get(), &CameraImport::told, [this](const QString &sentence) { told.append(sentence); });
        } // namespace

        // The card mounted; nothing is awaited.
        void mount(const FileUrl &card)
        {
            // The device name comes from the table's size: the first card is /dev/sdz0, a second
            // beside it /dev/sdz1. Cards are told apart by their mount point, as `unmount` does.
            table.append({u"/dev/sdz"_s + QString::number(table.size()), card, u"vfat"_s});
            mounts.compare(table);
        }
        // Mounted, and its listing awaited: an offer when the card has new media and nothing else is pending.
        void mountAndList(const FileUrl &card)
        {
            // Counted before mounting and then compared, so listings from earlier mounts don't
            // satisfy the wait. Waiting runs into the timeout when the mount starts no listing;
            // such tests call `mount` instead.
            const qsizetype before = listed->size();
            mount(card);
            ASSERT_TRUE(QTest::qWaitFor([&] { return listed->size() > before; }, test::patience()));
        }
        void unmount(const FileUrl &card)
        {
            table.removeIf([&](const MountTable::Mount &mount) { return mount.point == card; });
            mounts.compare(table);
        }
        // Imports the pending offer into `folder` and waits until the run ended.
        void importInto(const FileUrl &folder)
        {
            // Watching starts before the offer is accepted, so an end that comes during the call
            // itself is counted too.
            QSignalSpy ended(import.get(), &CameraImport::importEnded);
            import->importOffered(folder);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    // Ticked at every poll, because the test can't know when the import reaches
                    // its rest; without ticks the run would stay there until the patience runs
                    // out.
                    clock.tick();
                    return !ended.isEmpty();
                },
                test::patience()));
        }
        // File names without their folders, sorted, so that lists can be compared whatever order
        // the files came in.
        static QStringList names(const QList<FileUrl> &files)
        {
            QStringList found;
            for (const FileUrl &file : files)
                found.append(file.fileName());
            found.sort();
            return found;
        }
        // Empty when there is no offer, so a test that needs to tell that from an offer without
        // files asks `importOffer()` itself.
        QStringList offered() const
        {
            return import->importOffer() ? names(import->importOffer()->files) : QStringList();
        }
        FileUrl card(const QString &name = u"CARD"_s) const
        {
            return test::fakeCard(home, name);
        }
        FileUrl place(const QString &name) const
        {
            return FileUrl::fromPath(home.filePath(name));
        }

        // Declared first and so destroyed last: the defaults file, the cards and the import
        // folders all lie in it.
        test::TempFolder home;
        // Shared so that a second `Preferences` can be opened on the same store, as after a
        // restart.
        std::shared_ptr<UserDefaults> defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
        std::unique_ptr<Preferences> preferences = std::make_unique<Preferences>(defaults, LaunchArguments(), nullptr);
        Banners banners;
        WatchedFolders watched{defaults, nullptr};
        Navigation navigation{defaults};
        test::FakeClock clock;
        QList<MountTable::Mount> table;
        // The watch reads `table` through the lambda, which is why `table` is declared above it.
        MountWatch mounts{{{}, [this] { return table; }, {home.filePath(u"media"_s)}}};
        std::unique_ptr<CameraImport> import;
        // Every listing that ended.
        std::unique_ptr<QSignalSpy> listed;
        // One entry for each call of the sort, so the outer size counts sorts and the inner size
        // counts files.
        QList<QList<FileUrl>> sorted;
        QStringList told;
        // Each change of the banner as text: "2/6" is two of six files, "none" is no import
        // running.
        QStringList progress;
        }
        ;

        // In the order `QStringList::sort` gives, not by number, so that it equals what `names`
        // and `offered` return.
        const QStringList allMedia{u"CLIP_0003.MOV"_s, u"CLIP_0005.mts"_s, u"IMG_0001.JPG"_s,
                                   u"IMG_0002.JPG"_s,  u"IMG_0006.JPG"_s,  u"RAW_0004.dng"_s};

        } // namespace

        TEST(CameraImportAlone, AMountedCardOffersItsMediaAndAsksForTheWindow)
        {
            Alone alone;
            const FileUrl card = alone.card();
            alone.mountAndList(card);
            // Asserted, not just expected, since the next lines dereference the offer.
            ASSERT_TRUE(alone.import->importOffer());
            EXPECT_EQ(alone.import->importOffer()->volume, card);
            // Hidden files, notes and the link leading off the card are left out; the nested folder is walked.
            EXPECT_EQ(alone.offered(), allMedia);
            // `offered()` sorts its names, so the order of the offer needs this check of its own.
            EXPECT_EQ(alone.import->importOffer()->files, CameraCard::media(card)) << "in the card's order";
            EXPECT_EQ(alone.navigation.windowRequests(), 1);
        }

        TEST(CameraImportAlone, NoOfferWhenSwitchedOffOrEverythingWasImported)
        {
            Alone alone;
            const FileUrl card = alone.card();
            // With offers off no listing starts, so the card is mounted without awaiting one. That
            // nothing was listed shows further down, where the count after the second mount is 1
            // and not 2.
            alone.preferences->setOffersCameraImport(false);
            alone.mount(card);
            EXPECT_EQ(alone.import->importOffer(), std::nullopt);

            alone.preferences->setOffersCameraImport(true);
            // The card has to leave the table first, so that mounting it again is a change the
            // watch can report.
            alone.unmount(card);
            QStringList keys;
            for (const FileUrl &file : CameraCard::media(card))
                keys.append(CameraCard::key(file, card));
            // Every media file's key is stored as already imported, so the listing runs to its end
            // but finds nothing new.
            alone.preferences->setImportedFromCards(ImportKeys(keys));
            alone.mountAndList(card);
            EXPECT_EQ(alone.import->importOffer(), std::nullopt);
            EXPECT_EQ(alone.navigation.windowRequests(), 0) << "the window isn't brought forward for nothing";
            EXPECT_EQ(alone.listed->size(), 1) << "the card mounted while offers were off wasn't even listed";

            // A card without a DCIM folder brings nothing either.
            QDir().mkpath(alone.home.filePath(u"media/STICK/Music"_s));
            // The listing is awaited here as well: it reports its end even when the card has no
            // DCIM folder.
            alone.mountAndList(alone.place(u"media/STICK"_s));
            EXPECT_EQ(alone.import->importOffer(), std::nullopt);
        }

        TEST(CameraImportAlone, ASecondCardWaitsAndEachUnmountWithdrawsOnlyItsOwnOffer)
        {
            Alone alone;
            const FileUrl first = alone.card(u"FIRST"_s);
            const FileUrl second = alone.card(u"SECOND"_s);
            alone.mountAndList(first);
            ASSERT_TRUE(alone.import->importOffer());
            // Not awaited: while the first card's offer is pending, the second card isn't listed.
            alone.mount(second);
            EXPECT_EQ(alone.import->importOffer()->volume, first);
            alone.unmount(second);
            EXPECT_EQ(alone.import->importOffer()->volume, first);
            // Created only now, so it counts the withdrawal alone and not the first offer.
            QSignalSpy changed(alone.import.get(), &CameraImport::importOfferChanged);
            alone.unmount(first);
            EXPECT_EQ(alone.import->importOffer(), std::nullopt);
            EXPECT_EQ(changed.size(), 1);
            // Mounted again, the first card is offered anew; the second, turned away, was never listed.
            alone.mountAndList(first);
            // Both listings are the first card's, one for each time it was mounted.
            EXPECT_EQ(alone.listed->size(), 2);
            EXPECT_EQ(alone.import->importOffer()->volume, first);
        }

        TEST(CameraImportAlone, CopiesTakeFreeNamesAreRememberedAndSortedInOneGo)
        {
            Alone alone;
            const FileUrl card = alone.card();
            const QMap<QString, QByteArray> before = test::contents(card);
            const FileUrl imports = alone.place(u"Pictures/Quillory Imports"_s);
            // A file of the same name is already in the import folder, so the card's IMG_0001.JPG
            // has to take another name and must not replace it.
            test::writeJpeg(imports.appending(u"IMG_0001.JPG"_s).path(), 10);
            alone.mountAndList(card);
            alone.importInto(imports);

            EXPECT_EQ(alone.import->importOffer(), std::nullopt);
            // Starts at 0/6 before the first copy, moves by one for each file, and is cleared at
            // the end.
            EXPECT_EQ(alone.progress,
                      (QStringList{u"0/6"_s, u"1/6"_s, u"2/6"_s, u"3/6"_s, u"4/6"_s, u"5/6"_s, u"6/6"_s, u"none"_s}));
            QStringList present = allMedia;
            present.append(u"IMG_0001 2.JPG"_s);
            // Sorted again because the space in "IMG_0001 2.JPG" comes before the dot in
            // "IMG_0001.JPG", so the appended name doesn't belong last.
            present.sort();
            EXPECT_EQ(test::fileNames(imports), present);
            ASSERT_EQ(alone.sorted.size(), 1) << "one sort of every copy";
            QStringList copies = present;
            // Seven files are in the folder; without the one that was there before, six are left,
            // and just these may be sorted.
            copies.removeOne(u"IMG_0001.JPG"_s);
            EXPECT_EQ(Alone::names(alone.sorted.constFirst()), copies);
            QFile copy(imports.appending(u"IMG_0001 2.JPG"_s).path());
            ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
            // The bytes show that the renamed file is the card's picture and not the one written
            // above. `before` is keyed by the path within the card, with a leading slash.
            EXPECT_EQ(copy.readAll(), before.value(u"/DCIM/100MEDIA/IMG_0001.JPG"_s));
            EXPECT_EQ(test::contents(card), before) << "the card is only read";

            EXPECT_EQ(alone.watched.folders(), QList<FileUrl>{imports});
            EXPECT_EQ(alone.navigation.selection(), SidebarItem::folderPage(imports));
            EXPECT_EQ(alone.clock.waits, QList<qint64>{3200}) << "the copies rest before they're sorted";
            EXPECT_TRUE(alone.told.isEmpty());

            // The keys come back with the next start: the card brings nothing new.
            alone.import.reset();
            // The old import went first, since it was built on the preferences replaced here. The
            // new ones read what the old ones left in the shared defaults.
            alone.preferences = std::make_unique<Preferences>(alone.defaults, LaunchArguments(), nullptr);
            EXPECT_EQ(alone.preferences->importedFromCards().inOrder().size(), 6);
            // A key begins with the card's folder name, followed by the file's path on the card.
            EXPECT_TRUE(alone.preferences->importedFromCards().contains(u"CARD/DCIM/100MEDIA/CLIP_0003.MOV#0"_s));
            alone.makeImport();
            // The card is still in the table from before the restart, so it's taken out and
            // mounted again for the new import to see it arrive.
            alone.unmount(card);
            alone.mountAndList(card);
            EXPECT_EQ(alone.import->importOffer(), std::nullopt);
        }

        TEST(CameraImportAlone, FailedCopiesAreCountedToldAndOfferedAgain)
        {
            const struct
            {
                QStringList failing;
                QString told;
            } cases[] = {
                {{u"CLIP_0003.MOV"_s}, u"1 file couldn’t be copied from “CARD”."_s},
                {{u"CLIP_0003.MOV"_s, u"IMG_0002.JPG"_s}, u"2 files couldn’t be copied from “CARD”."_s},
            };
            for (const auto &[failing, sentence] : cases) {
                Alone alone;
                const FileUrl card = alone.card();
                const FileUrl media = card.appending(u"DCIM/100MEDIA"_s);
                alone.mountAndList(card);
                // Where the card had a file, it now has a folder: that copy fails.
                for (const QString &name : failing) {
                    // Done after the listing, so the offer still names all six files and the
                    // failure comes while copying. The file is kept in the temporary folder to be
                    // put back later.
                    ASSERT_TRUE(QFile::rename(media.appending(name).path(), alone.home.filePath(name)));
                    ASSERT_TRUE(QDir().mkpath(media.appending(name).path()));
                }
                const FileUrl imports = alone.place(u"Imports"_s);
                alone.importInto(imports);
                EXPECT_EQ(alone.told, QStringList{sentence});
                ASSERT_EQ(alone.sorted.size(), 1);
                // Only what was copied is sorted: five files in the first case, four in the
                // second.
                EXPECT_EQ(alone.sorted.constFirst().size(), 6 - failing.size());
                EXPECT_EQ(alone.progress.constLast(), u"none"_s);

                // Put back and mounted again, exactly the failed files are offered.
                for (const QString &name : failing) {
                    // `rmdir` removes only an empty folder, so this also shows that nothing was
                    // written into it.
                    ASSERT_TRUE(QDir().rmdir(media.appending(name).path()));
                    ASSERT_TRUE(QFile::rename(alone.home.filePath(name), media.appending(name).path()));
                }
                alone.unmount(card);
                alone.mountAndList(card);
                QStringList expected = failing;
                expected.sort();
                // Keys are remembered for copied files only, so the failed ones still count as new
                // when the card is listed again.
                EXPECT_EQ(alone.offered(), expected);
            }
        }

        TEST(CameraImportAlone, NothingCopiedOrACardGoneEndsWithItsSentenceAndNoFolder)
        {
            {
                Alone alone;
                const FileUrl card = alone.card();
                alone.mountAndList(card);
                // The card's own folder stays, so the import does start, and then each single copy
                // fails.
                ASSERT_TRUE(QDir(card.appending(u"DCIM"_s).path()).removeRecursively());
                alone.importInto(alone.place(u"Imports"_s));
                EXPECT_EQ(alone.told, QStringList{u"Nothing could be copied from “CARD”. Was it removed?"_s});
                // Files tried are counted, not files copied, so the progress reaches 6/6 although
                // every copy failed.
                EXPECT_EQ(alone.progress, (QStringList{u"0/6"_s, u"1/6"_s, u"2/6"_s, u"3/6"_s, u"4/6"_s, u"5/6"_s,
                                                       u"6/6"_s, u"none"_s}));
                EXPECT_TRUE(alone.sorted.isEmpty());
                // Without a single copy the destination isn't watched, and no key is stored that
                // would hide the files from the next offer.
                EXPECT_TRUE(alone.watched.folders().isEmpty());
                EXPECT_TRUE(alone.preferences->importedFromCards().inOrder().isEmpty());
            }
            {
                Alone alone;
                const FileUrl card = alone.card();
                alone.mountAndList(card);
                // Here the whole mount point is gone, which the import notices before copying
                // anything.
                ASSERT_TRUE(QDir(card.path()).removeRecursively());
                // Called directly and checked without waiting: the sentence is told before the
                // call returns.
                alone.import->importOffered(alone.place(u"Imports"_s));
                EXPECT_EQ(alone.told,
                          QStringList{
                              u"“CARD” was removed before its photos could be copied. Plug it in again to import."_s});
                EXPECT_TRUE(alone.progress.isEmpty()) << "no import ran";
                EXPECT_FALSE(QFileInfo::exists(alone.home.filePath(u"Imports"_s)));
            }
        }

        TEST(CameraImportAlone, AWatchedDestinationIsNotAddedTwice)
        {
            Alone alone;
            const FileUrl imports = alone.place(u"Imports"_s);
            const FileUrl other = alone.place(u"Downloads"_s);
            // The destination is put last on purpose, so the comparison below would show a second
            // entry as well as a changed order.
            alone.watched.setFolders({other, imports});
            alone.mountAndList(alone.card());
            alone.importInto(imports);
            EXPECT_EQ(alone.watched.folders(), (QList<FileUrl>{other, imports}));
            EXPECT_EQ(alone.navigation.selection(), SidebarItem::folderPage(imports));
        }

        TEST(CameraImportAlone, AListingThatEndsDuringAnImportOffersNothing)
        {
            Alone alone;
            const FileUrl first = alone.card(u"FIRST"_s);
            const FileUrl second = alone.card(u"SECOND"_s);
            alone.mountAndList(first);
            // The second card's listing starts while nothing is pending, and ends while the first card's import rests
            // before its sort.
            alone.import->setImportOffer(std::nullopt);
            alone.mount(second);
            // The first card's offer is put back before the event loop runs again, so it's pending
            // when `importOffered` takes it up.
            alone.import->setImportOffer(ImportOffer{first, CameraCard::media(first)});
            QSignalSpy ended(alone.import.get(), &CameraImport::importEnded);
            alone.import->importOffered(alone.place(u"Imports"_s));
            // The clock isn't ticked here, which keeps the import from getting past its rest while
            // the second listing ends. Two listings: the first card's and the second's.
            ASSERT_TRUE(QTest::qWaitFor([&] { return alone.listed->size() == 2; }, test::patience()));
            EXPECT_EQ(alone.import->importOffer(), std::nullopt);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    alone.clock.tick();
                    return !ended.isEmpty();
                },
                test::patience()));
            // The second card's files aren't kept for later either: the end of the import brings
            // no offer for them.
            EXPECT_EQ(alone.import->importOffer(), std::nullopt);
            EXPECT_EQ(alone.sorted.size(), 1);
        }

        TEST(CameraImportAlone, TheCardIsNamedByItsLabelElseItsFolder)
        {
            const test::TempFolder home;
            // This folder is never created, unlike the next one: the name comes from the last part
            // of the path whether or not the folder exists.
            EXPECT_EQ(CameraImport::displayName(FileUrl::fromPath(home.filePath(u"media/EOS_DIGITAL"_s))),
                      u"EOS_DIGITAL"_s);
            QDir().mkpath(home.filePath(u"media/NIKON D750"_s));
            EXPECT_EQ(CameraImport::displayName(FileUrl::fromPath(home.filePath(u"media/NIKON D750"_s))),
                      u"NIKON D750"_s);
            EXPECT_EQ(CameraImport::failedSentence(3, u"SD"_s), u"3 files couldn’t be copied from “SD”."_s);
        }
