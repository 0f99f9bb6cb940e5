// The lessons on their own, in a support folder the test holds: their file, a file that doesn't decode, forgetting.
#include "Model/LessonsKeeping.h"

#include "Naming/LessonsFile.h"

#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

Lessons taughtAcme()
{
    Lessons lessons;
    lessons.taught.append({u"acme"_s, FileCategory::receipt, std::nullopt});
    lessons.placed.append({u"acme"_s, FileCategory::receipt, u"Receipts/Acme"_s});
    return lessons;
}

// Keeping over the temporary support folder; the springs asked for are noted.
struct Alone
{
    FileUrl support() const { return FileUrl::fromPath(home.path()); }
    FileUrl file() const { return LessonsFile::location(support()); }

    // `home` and `springs` have to stay above `keeping`: its initializer already calls support(),
    // which reads the path of `home`, and its callback appends to `springs`.
    test::TempFolder home;
    QStringList springs;
    // The change has to be run here, since the keeping leaves it to this callback; noting the
    // spring alone would forget nothing.
    LessonsKeeping keeping{support(), [this](const char *spring, const std::function<void()> &change) {
                               springs.append(QString::fromLatin1(spring));
                               change();
                           }};
};

} // namespace

TEST(LessonsKeepingAlone, EveryAssignmentWritesTheFileANewKeepingReads)
{
    Alone alone;
    // With no file in the folder, loading leaves the lessons empty.
    alone.keeping.load();
    EXPECT_EQ(alone.keeping.lessons(), Lessons());

    QSignalSpy told(&alone.keeping, &LessonsKeeping::lessonsChanged);
    alone.keeping.setLessons(taughtAcme());
    // With the file gone, only a second write can bring it back. The same lessons are assigned
    // again, so the file is written although nothing changed, while lessonsChanged is sent just
    // once for the two assignments.
    QFile::remove(alone.file().path());
    alone.keeping.setLessons(taughtAcme());
    EXPECT_EQ(told.size(), 1);

    // Reading needs no spring, so an empty function will do.
    LessonsKeeping again(alone.support(), {});
    again.load();
    EXPECT_EQ(again.lessons(), taughtAcme());
}

TEST(LessonsKeepingAlone, AFileThatDoesNotDecodeIsCopiedAsideBeforeTheFirstWrite)
{
    Alone alone;
    QFile damaged(alone.file().path());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not lessons");
    damaged.close();

    alone.keeping.load();
    EXPECT_EQ(alone.keeping.lessons(), Lessons());
    // The lessons are empty after the failed load, so this write would replace the damaged file's
    // content for good if it weren't copied first.
    alone.keeping.setLessons(taughtAcme());
    const QStringList aside =
        QDir(alone.home.path()).entryList({alone.file().fileName() + u".unreadable-*"_s}, QDir::Files);
    // Exactly one copy is expected, and first() below needs the list not to be empty.
    ASSERT_EQ(aside.size(), 1);
    QFile copy(alone.home.filePath(aside.first()));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "not lessons");
    EXPECT_EQ(LessonsFile::load(alone.file()), taughtAcme());
}

TEST(LessonsKeepingAlone, ForgettingGoesWithTheSnapSpringAndIsWritten)
{
    // Each case starts with one taught kind and one place, both for "acme". Forgetting the kind
    // gives 0 and 1, so the place survives although it has the same word.
    const struct
    {
        const char *what;
        std::function<void(LessonsKeeping &)> forget;
        qsizetype taught;
        qsizetype placed;
    } cases[] = {
        {"a kind", [](LessonsKeeping &keeping) { keeping.forgetKind(u"acme"_s); }, 0, 1},
        {"a place", [](LessonsKeeping &keeping) { keeping.forgetPlace(u"acme"_s, u"Receipts/Acme"_s); }, 1, 0},
        {"all", [](LessonsKeeping &keeping) { keeping.forgetAll(); }, 0, 0},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.what);
        Alone alone;
        // Assigning uses no spring and happens before the spy exists, so the one signal and the
        // one "snap" below come from forgetting alone.
        alone.keeping.setLessons(taughtAcme());
        QSignalSpy told(&alone.keeping, &LessonsKeeping::lessonsChanged);
        test.forget(alone.keeping);
        EXPECT_EQ(told.size(), 1);
        EXPECT_EQ(alone.springs, QStringList{u"snap"_s});
        // Read back from disk rather than from the keeping, which shows that forgetting was also
        // written.
        const Lessons stored = LessonsFile::load(alone.file());
        EXPECT_EQ(stored.taught.size(), test.taught);
        EXPECT_EQ(stored.placed.size(), test.placed);
    }
}
