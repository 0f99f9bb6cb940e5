// The keyed list: every change made row by row, so that the rows that stay keep their delegates.
#include "Look/KeyedList.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Each case gives the fewest row changes that lead from one list to the other. From a, b, c to c,
// d, a: b is removed, c moves before a, and d is inserted between them, so one of each.
TEST(KeyedList, ChangesRowByRowAndNeverResets)
{
    struct Case
    {
        const char *what;
        QStringList from;
        QStringList to;
        int removed;
        int inserted;
        int moved;
    };
    const QList<Case> cases{
        {"the first keys", {}, {u"a"_s, u"b"_s}, 0, 2, 0},
        {"a key added between", {u"a"_s, u"c"_s}, {u"a"_s, u"b"_s, u"c"_s}, 0, 1, 0},
        {"a key gone", {u"a"_s, u"b"_s, u"c"_s}, {u"a"_s, u"c"_s}, 1, 0, 0},
        {"two keys swapped", {u"a"_s, u"b"_s, u"c"_s}, {u"c"_s, u"b"_s, u"a"_s}, 0, 0, 2},
        {"one gone, one new, one moved", {u"a"_s, u"b"_s, u"c"_s}, {u"c"_s, u"d"_s, u"a"_s}, 1, 1, 1},
        {"the same keys", {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}, 0, 0, 0},
        {"all gone", {u"a"_s, u"b"_s}, {}, 2, 0, 0},
    };
    for (const Case &c : cases) {
        KeyedList list;
        // The starting keys are set before the tester and the spies exist, so only the second call
        // is counted.
        list.set(c.from);
        // Aborts the test as soon as the model's signals and its rows disagree.
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QSignalSpy removed(&list, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy moved(&list, &QAbstractItemModel::rowsMoved);
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        QSignalSpy counted(&list, &KeyedList::countChanged);
        list.set(c.to);
        EXPECT_EQ(list.keys(), c.to) << c.what;
        EXPECT_EQ(removed.size(), c.removed) << c.what;
        EXPECT_EQ(inserted.size(), c.inserted) << c.what;
        EXPECT_EQ(moved.size(), c.moved) << c.what;
        EXPECT_EQ(reset.size(), 0) << c.what;
        // Equal sizes must give no count signal, even where a removal and an insertion change the
        // row count on the way, as with c, d, a.
        EXPECT_EQ(counted.size(), c.from.size() == c.to.size() ? 0 : 1) << c.what;
        for (int row = 0; row < list.count(); ++row)
            EXPECT_EQ(list.data(list.index(row), KeyedList::KeyRole).toString(), c.to.at(row)) << c.what;
    }
}

// A repeated key can't tell its rows apart, so row-by-row matching gives way to a single reset,
// and both copies of b are kept.
TEST(KeyedList, AKeyTwiceReplacesTheWholeList)
{
    KeyedList list;
    list.set({u"a"_s});
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
    list.set({u"b"_s, u"b"_s});
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(list.keys(), (QStringList{u"b"_s, u"b"_s}));
    EXPECT_EQ(list.roleNames().value(KeyedList::KeyRole), "key");
    // Roles other than the key's give an invalid value, even for a row that exists.
    EXPECT_FALSE(list.data(list.index(0), Qt::DisplayRole).isValid());
}

} // namespace
