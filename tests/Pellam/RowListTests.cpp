// The row list: a new list reaches the view as the rows that came, went, moved or changed, never as a reset, checked
// by Qt's model tester on every step.
#include "Look/RowList.h"

#include "ModelRows.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// Rows {key, title} from "key" or "key=title" words; a bare key's title is the key.
QList<QVariantMap> rows(const QStringList &words)
{
    // Both parts come from the same split: "b=B" gives key b and title B, while in "b" the first
    // and the last section are both the whole word. Rows with equal keys are allowed, as in "a"
    // and "a=second".
    QList<QVariantMap> made;
    for (const QString &word : words)
        made.append({{u"key"_s, word.section(u'=', 0, 0)}, {u"title"_s, word.section(u'=', -1)}});
    return made;
}

// What the view is told, one line per signal.
class Told : public QObject
{
public:
    // The recorder hears only what happens after it is made, so it is created once the list has
    // its starting rows. It is the context of each connection, which therefore ends with it, and
    // it must not outlive the list, which one handler holds by reference.
    explicit Told(RowList &list)
    {
        connect(&list, &RowList::rowsInserted, this, [this](const QModelIndex &, int first, int last) {
            lines.append(u"insert %1-%2"_s.arg(first).arg(last));
        });
        connect(&list, &RowList::rowsRemoved, this, [this](const QModelIndex &, int first, int last) {
            lines.append(u"remove %1-%2"_s.arg(first).arg(last));
        });
        // The target is counted as Qt counts it, before the move: the row in front of which the
        // moved ones go. The last moved row isn't written down, so a run would read like a single
        // row.
        connect(&list, &RowList::rowsMoved, this,
                [this](const QModelIndex &, int first, int, const QModelIndex &, int to) {
                    lines.append(u"move %1>%2"_s.arg(first).arg(to));
                });
        connect(&list, &RowList::dataChanged, this,
                [this, &list](const QModelIndex &from, const QModelIndex &to, const QList<int> &roles) {
                    // Roles are written by name in the order the signal gives them, so a case
                    // fails if a role that didn't change is reported too.
                    QStringList names;
                    for (int role : roles)
                        names.append(QString::fromUtf8(list.roleNames().value(role)));
                    lines.append(u"change %1-%2 %3"_s.arg(from.row()).arg(to.row()).arg(names.join(u',')));
                });
        // No case expects this line, so a reset makes any of them fail.
        connect(&list, &RowList::modelReset, this, [this] { lines.append(u"reset"_s); });
    }
    QStringList lines;
};

TEST(RowList, TellsTheViewOnlyWhatCameWentMovedOrChanged)
{
    struct Case
    {
        const char *what;
        QStringList from;
        QStringList to;
        QStringList told;
    };
    // The order of the expected lines counts. Removals run from the end, so earlier row numbers
    // stay true: from a to e down to a and d, row 4 goes first, then 1-2 as one run. Added rows
    // are told one by one, as "filled" shows. A moved row changes only after it has arrived, so
    // its change carries the new number 0. Of two rows with one key the first is kept, and its own
    // title is matched.
    const Case cases[] = {
        {"the same list", {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s}, {}},
        {"one title", {u"a"_s, u"b"_s, u"c"_s}, {u"a"_s, u"b=B"_s, u"c"_s}, {u"change 1-1 title"_s}},
        {"one added last", {u"a"_s, u"b"_s}, {u"a"_s, u"b"_s, u"c"_s}, {u"insert 2-2"_s}},
        {"one added between", {u"a"_s, u"c"_s}, {u"a"_s, u"b"_s, u"c"_s}, {u"insert 1-1"_s}},
        {"the first removed", {u"a"_s, u"b"_s, u"c"_s}, {u"b"_s, u"c"_s}, {u"remove 0-0"_s}},
        {"two runs removed, the last first",
         {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s},
         {u"a"_s, u"d"_s},
         {u"remove 4-4"_s, u"remove 1-2"_s}},
        {"the last moved first", {u"a"_s, u"b"_s, u"c"_s}, {u"c"_s, u"a"_s, u"b"_s}, {u"move 2>0"_s}},
        {"moved and changed", {u"a"_s, u"b"_s}, {u"b=B"_s, u"a"_s}, {u"move 1>0"_s, u"change 0-0 title"_s}},
        {"emptied", {u"a"_s, u"b"_s}, {}, {u"remove 0-1"_s}},
        {"filled", {}, {u"a"_s, u"b"_s}, {u"insert 0-0"_s, u"insert 1-1"_s}},
        {"a key twice, one left", {u"a"_s, u"a=second"_s, u"b"_s}, {u"a"_s, u"b"_s}, {u"remove 1-1"_s}},
        {"a key given twice", {u"a"_s}, {u"a"_s, u"a"_s}, {u"insert 1-1"_s}},
    };
    for (const Case &each : cases) {
        RowList list({"key", "title"});
        // This first filling comes before the tester, the recorder and the spy are attached, so
        // they see only the step from one list to the next.
        list.update(rows(each.from));
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const Told told(list);
        QSignalSpy counted(&list, &RowList::countChanged);
        list.update(rows(each.to));
        EXPECT_EQ(told.lines, each.told) << each.what;
        // The signals may be right while the contents are not, so the rows are also read back and
        // compared.
        EXPECT_EQ(test::rowsOf(list), rows(each.to)) << each.what;
        EXPECT_EQ(list.count(), each.to.size()) << each.what;
        // The count is announced once for each update that changes the size, however many rows
        // came: "filled" inserts twice but signals once, and a move signals nothing.
        EXPECT_EQ(counted.size(), each.from.size() == each.to.size() ? 0 : 1) << each.what;
    }
}

TEST(RowList, ReadsItsRolesByNameAndNothingOutside)
{
    RowList list({"key", "title", "count"});
    list.update({{{u"key"_s, u"a"_s}, {u"count"_s, 3}}});
    // The roles are numbered from Qt::UserRole + 1 in the order the constructor was given them.
    EXPECT_EQ(
        list.roleNames(),
        (QHash<int, QByteArray>{{Qt::UserRole + 1, "key"}, {Qt::UserRole + 2, "title"}, {Qt::UserRole + 3, "count"}}));
    EXPECT_EQ(list.data(list.index(0), Qt::UserRole + 3), QVariant(3));
    // A role the row leaves out, a role the list hasn't, a row that isn't there.
    EXPECT_FALSE(list.data(list.index(0), Qt::UserRole + 2).isValid());
    // The list has no display role of its own; its roles are just the three named above.
    EXPECT_FALSE(list.data(list.index(0), Qt::DisplayRole).isValid());
    // The list holds one row, so row 1 is just past its end and gives an invalid value even for a
    // role the list knows.
    EXPECT_FALSE(list.data(list.index(1), Qt::UserRole + 1).isValid());
}

} // namespace
