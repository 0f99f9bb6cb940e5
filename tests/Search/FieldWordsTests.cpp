// The merged word table finds the same first field as asking each field in turn.
#include "Search/FieldWords.h"
#include "Search/MeaningSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The index of the first field whose own look-up holds the word; -1 for none.
int firstByFields(const QList<QStringList> &lists, const QString &word)
{
    // List order is priority: the loop stops at the first hit, even if a later field holds the
    // word too.
    for (qsizetype index = 0; index < lists.size(); ++index) {
        // Sorted on a copy because the test lists are not all in order. QString compares UTF-16
        // units, so "zebra" comes before "été" and "𝒜bc".
        QStringList ordered = lists[index];
        std::sort(ordered.begin(), ordered.end());
        // Name and number are the same for each list, so the words alone decide the result.
        if (MeaningSearch::Field{u"f"_s, 1, ordered}.has(word))
            return int(index);
    }
    return -1;
}

TEST(FieldWords, FindsTheFirstFieldAsEachFieldWould)
{
    // Each table has seven fields, some empty. The third has no words at all, so no look-up in it
    // may find a field.
    const QList<QList<QStringList>> tables{
        {{u"invoice"_s, u"march"_s}, {}, {}, {u"invoice"_s}, {u"invoices"_s, u"paid"_s}, {u"inv"_s, u"tax"_s}, {}},
        {{}, {u"dog"_s}, {u"doghouse"_s, u"garden"_s}, {u"dogs"_s}, {u"do"_s}, {}, {u"été"_s, u"𝒜bc"_s, u"zebra"_s}},
        {{}, {}, {}, {}, {}, {}, {}},
        {{u"a"_s, u"ab"_s, u"abc"_s, u"abcd"_s, u"abcde"_s}, {u"abcdef"_s}, {u"b"_s}, {}, {}, {}, {u"abd"_s}},
    };
    // Exact words are mixed with shorter beginnings, longer forms and an empty string. "𝒜" takes
    // two UTF-16 units, which tests look-ups that count units.
    const QStringList words{u"invoice"_s, u"invo"_s,   u"inv"_s,  u"in"_s,       u"invoicesx"_s, u"paid"_s,
                            u"pai"_s,     u"tax"_s,    u"dog"_s,  u"doghouse"_s, u"dogh"_s,      u"do"_s,
                            u"d"_s,       u"garden"_s, u"été"_s,  u"ét"_s,       u"𝒜bc"_s,       u"𝒜b"_s,
                            u"zebras"_s,  u"zeb"_s,    u"zebr"_s, u"a"_s,        u"abc"_s,       u"abcd"_s,
                            u"abcdef"_s,  u"abcdeg"_s, u"abd"_s,  u"b"_s,        u"c"_s,         QString()};
    for (const QList<QStringList> &lists : tables) {
        QList<QStringList> sorted = lists;
        for (QStringList &list : sorted)
            std::sort(list.begin(), list.end());
        const FieldWords table(sorted);
        for (const QString &word : words) {
            SCOPED_TRACE(word.toStdString());
            // The expected index is computed, not written down, so new words or tables need no
            // hand-made answers.
            EXPECT_EQ(table.firstHolding(word), firstByFields(lists, word));
        }
    }
}

TEST(FieldWords, AnEmptyTableHoldsNothing)
{
    // A default-made table must answer -1, the same as a filled table does for an unknown word.
    EXPECT_EQ(FieldWords().firstHolding(u"invoice"), -1);
    EXPECT_EQ(FieldWords().firstHolding(QString()), -1);
}

} // namespace
