// A camera card through the whole application model on a test profile: mounted, offered, imported, named and sorted.
#include "Model/AppModel.h"
#include "Model/Banners.h"
#include "Model/CameraImport.h"
#include "Model/HistoryKeeping.h"
#include "Model/Navigation.h"
#include "Model/Preferences.h"
#include "Model/UserMessage.h"
#include "Model/WatchedFolders.h"

#include "FakeCard.h"
#include "IndexRefreshes.h"
#include "ScriptedEngine.h"

#include "History/HistoryStore.h"
#include "Platform/MountWatch.h"
#include "Platform/UserDefaults.h"

#include "Support/AsyncTest.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(CameraImport, AMountedCardIsOfferedCopiedNamedAndSortedInOneBatch)
{
    const test::TempFolder home;
    test::Script script;
    // Declared before the services and the model, because the mount watch reads it by reference
    // and it has to outlive them.
    QList<MountTable::Mount> table;
    auto services = AppModel::Services::test(home.filePath(u"profile"_s));
    services.engine = test::ScriptedEngine::maker(&script);
    services.search = std::make_shared<test::IndexRefreshes>();
    services.mounts =
        std::make_shared<MountWatch>(MountWatch::Sources{{}, [&table] { return table; }, {home.filePath(u"media"_s)}});
    // Kept aside because `services` is moved into the model, and the test still has to report
    // mounts.
    const std::shared_ptr<MountWatch> mounts = services.mounts;
    auto model = std::make_unique<AppModel>(std::move(services));
    CameraImport &import = model->cameraImport();

    const FileUrl card = test::fakeCard(home);
    // Taken before the mount, so the last comparison covers listing as well as copying.
    const QMap<QString, QByteArray> before = test::contents(card);
    QSignalSpy offered(&import, &CameraImport::importOfferChanged);
    table.append({u"/dev/sdz1"_s, card, u"vfat"_s});
    mounts->compare(table);
    // `wait` sees only signals sent while it runs, so this relies on the offer coming through the
    // event loop after `compare` has returned.
    ASSERT_TRUE(offered.wait(test::patience()));
    ASSERT_TRUE(import.importOffer());
    EXPECT_EQ(import.importOffer()->files.size(), 6);
    EXPECT_EQ(model->navigation().windowRequests(), 1);

    const FileUrl imports = FileUrl::fromPath(home.filePath(u"Pictures/Quillory Imports"_s));
    QSignalSpy ended(&import, &CameraImport::importEnded);
    import.importOffered(imports);
    // The banner is already up when `importOffered` returns, before any copy is finished.
    EXPECT_EQ(model->banners().importing(), std::pair(0, 6));
    ASSERT_TRUE(ended.wait(test::patience()));
    EXPECT_EQ(model->banners().importing(), std::nullopt);
    EXPECT_EQ(model->userMessage().message(), std::nullopt);

    const FileUrl sorted = imports.appending(u"Documents"_s);
    // Each copy keeps its old name behind "Named " and lies in the Documents folder inside the
    // import folder.
    EXPECT_EQ(test::fileNames(sorted),
              (QStringList{u"Named CLIP_0003.MOV"_s, u"Named CLIP_0005.mts"_s, u"Named IMG_0001.JPG"_s,
                           u"Named IMG_0002.JPG"_s, u"Named IMG_0006.JPG"_s, u"Named RAW_0004.dng"_s}));
    EXPECT_TRUE(test::fileNames(imports).isEmpty()) << "every copy was sorted";
    const QList<HistoryEntry> &history = model->historyKeeping().history();
    // Asserted, since the check below takes the first entry and an empty history has none.
    ASSERT_EQ(history.size(), 6);
    EXPECT_TRUE(std::all_of(history.cbegin(), history.cend(), [&](const HistoryEntry &entry) {
        return entry.batch == history.constFirst().batch;
    })) << "one batch";
    EXPECT_EQ(test::contents(card), before) << "the card's bytes are unchanged";
    EXPECT_TRUE(model->watchedFolders().folders().contains(imports));
    // Read from the raw defaults rather than through `Preferences`, so it shows the six keys were
    // really stored.
    EXPECT_EQ(model->profile().defaults->strings(u"importedFromCards"_s).value_or(QStringList()).size(), 6);
    // Lets the history finish writing before the model and the temporary folder go.
    test::await(model->profile().history->flush());
}
