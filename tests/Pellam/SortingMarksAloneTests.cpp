// The sorting marks on their own, over a preferences file the test holds: what is read at start, what each
// assignment writes and when it tells.
#include "Model/SortingMarks.h"

#include "Platform/UserDefaults.h"

#include "Support/TempFolder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(SortingMarksAlone, StoredMarksAreReadAndAStoredValueOfAnotherShapeIsNone)
{
    const test::TempFolder home;
    auto defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    const QDateTime since = QDateTime::fromString(u"2025-03-01T08:00:00Z"_s, Qt::ISODate);
    defaults->set(u"automaticSince"_s, since);
    defaults->set(u"ignored"_s, QStringList{u"/d/b.pdf"_s, u"/d/a.pdf"_s});
    const SortingMarks stored(defaults);
    EXPECT_EQ(stored.automaticSince(), since);
    EXPECT_EQ(stored.ignored(), (QSet<QString>{u"/d/a.pdf"_s, u"/d/b.pdf"_s}));

    defaults->set(u"automaticSince"_s, u"soon"_s);
    defaults->set(u"ignored"_s, 7);
    const SortingMarks odd(defaults);
    EXPECT_EQ(odd.automaticSince(), std::nullopt);
    EXPECT_TRUE(odd.ignored().isEmpty());
}

// Every assignment writes its key (none removes "automaticSince"; the paths are kept sorted); only a change tells.
TEST(SortingMarksAlone, AssignmentsWriteTheirKeysAndTellOfChanges)
{
    const test::TempFolder home;
    auto defaults = std::make_shared<UserDefaults>(home.filePath(u"Quillory.conf"_s));
    SortingMarks marks(defaults);
    QSignalSpy since(&marks, &SortingMarks::automaticSinceChanged);
    QSignalSpy ignored(&marks, &SortingMarks::ignoredChanged);

    const QDateTime now = QDateTime::fromString(u"2025-03-01T08:00:00Z"_s, Qt::ISODate);
    marks.setAutomaticSince(now);
    marks.setAutomaticSince(now);
    EXPECT_EQ(defaults->date(u"automaticSince"_s), now);
    marks.setAutomaticSince(std::nullopt);
    EXPECT_FALSE(defaults->object(u"automaticSince"_s).isValid());
    EXPECT_EQ(since.size(), 2);

    marks.leaveAlone(u"/d/b.pdf"_s);
    marks.leaveAlone(u"/d/a.pdf"_s);
    marks.leaveAlone(u"/d/a.pdf"_s);
    EXPECT_EQ(defaults->strings(u"ignored"_s), (QStringList{u"/d/a.pdf"_s, u"/d/b.pdf"_s}));
    EXPECT_EQ(ignored.size(), 2);
}
