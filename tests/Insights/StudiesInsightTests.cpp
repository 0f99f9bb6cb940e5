// The studies card: subjects read from titles, their order, the due window, the line, figure and relevance.
#include "CardFiles.h"
#include "Insights/StudiesInsight.h"
#include "Insights/StudySubject.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how a subject is read from a title and how Insights::studies builds a card from such
// subjects. The table calls Insights::subject directly; the card tests then go through whole
// files, where titles that give no subject end up under "Other notes". Due dates form a second
// section ahead of the subjects and also change the line and the relevance. Today is 20 March
// 2025, which fixes the dates written out in the expected texts.
TEST(StudySubject, FromTitles)
{
    // Only the text before a separator is read, so "Chapter 2: Photosynthesis" has nothing left
    // once the study word and the number are dropped. Dropped words may stand anywhere: "CS101
    // Data Structures notes" loses both ends. What remains is cut to four words and put in
    // sentence case, except for short capitals such as GCSE. Small words alone, as in "Notes for
    // the", make no subject.
    const struct
    {
        QString title;
        std::optional<QString> subject;
    } rows[] = {
        {u"Biology lecture 3 - cell division"_s, u"Biology"_s},
        {u"Chapter 2: Photosynthesis"_s, std::nullopt},
        {u"CS101 Data Structures notes"_s, u"Data structures"_s},
        {u"GCSE Maths Q3"_s, u"GCSE maths"_s},
        {u"AI and ML notes"_s, u"AI and ML"_s},
        {u"Organic Chemistry Part II"_s, u"Organic chemistry"_s},
        {u"Week 5 History of Art"_s, u"History of art"_s},
        {u"Introduction to Modern European Political History"_s, u"Introduction to modern european"_s},
        {u"Notes for the"_s, std::nullopt},
        {u"(Draft) essay"_s, std::nullopt},
        {u"Physics – waves, sound"_s, u"Physics"_s},
        {u"History, part 2"_s, u"History"_s},
        {u"Maths no.4 #2 3rd 12. bio201a worksheet"_s, u"Maths"_s},
        {u"Bio2a genetics"_s, u"Bio2a genetics"_s}, // a code needs two digits or more
        {u"DNA replication"_s, u"DNA replication"_s},
        {u"ECONOMICS basics"_s, u"Economics basics"_s}, // longer than an abbreviation
        {u"A level physics"_s, u"A level physics"_s},   // one letter is no abbreviation
        {u"Maths - Algebra"_s, u"Maths"_s},             // literal separators only
        {u"Maths-Algebra"_s, u"Maths-algebra"_s},
        {u""_s, std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.title.toStdString());
        EXPECT_EQ(Insights::subject(row.title), row.subject);
    }
    // Pins the size of the list, so adding or removing a study word means changing this number
    // too.
    EXPECT_EQ(Insights::studyWords().size(), 40);
    EXPECT_TRUE(Insights::studyWords().contains(u"ncert"_s));
}

class StudiesCard : public CardTest
{
protected:
    // Without dueIn the file gets no details at all, rather than details with an empty due date.
    InsightFile study(const QString &name, int days, std::optional<int> dueIn = std::nullopt) const
    {
        std::optional<KeyDetails> details;
        if (dueIn) {
            details = KeyDetails{};
            details->due = inDays(*dueIn);
        }
        return file(name + u".pdf"_s, FileCategory::studyMaterial, inDays(days), details);
    }
};

TEST_F(StudiesCard, NeedsFourStudyFiles)
{
    // Three study files stay below the minimum even though each is due within days, and the
    // document does not count as the fourth.
    QList<InsightFile> files{study(u"Biology 1"_s, -1, 1), study(u"Biology 2"_s, -1, 2), study(u"Biology 3"_s, -1, 3),
                             file(u"Essay.pdf"_s, FileCategory::document, inDays(-1))};
    EXPECT_FALSE(Insights::studies(context(files)));
    files.append(study(u"Biology 4"_s, -1));
    EXPECT_TRUE(Insights::studies(context(files)));
}

TEST_F(StudiesCard, SubjectsByCountThenCodePoints)
{
    QList<InsightFile> files;
    for (int index = 0; index < 5; ++index) {
        // Geography is added first in each round, so the order of the files would put it ahead in
        // the tie at five.
        files.append(study(u"Geography %1"_s.arg(index), -40 - index));
        files.append(study(u"GCSE Maths %1"_s.arg(index), -40 - index));
    }
    // This title gives no subject, yet its group counts in the "3 subjects" below.
    files.append(study(u"Chapter 2: Photosynthesis"_s, -100));
    const std::optional<Insight> card = Insights::studies(context(files));
    ASSERT_TRUE(card);
    ASSERT_EQ(sectionTitles(*card), QStringList({u"By subject"_s}));
    const Insight::Section &subjects = card->sections.first();
    EXPECT_EQ(subjects.note, u"3 subjects"_s);
    EXPECT_EQ(titlesOf(subjects), QStringList({u"GCSE maths"_s, u"Geography"_s, u"Other notes"_s}));
    const Insight::Row &top = subjects.rows.first();
    // 40 days before 20 March; the other files of the subject are one to four days older.
    EXPECT_EQ(top.detail, u"Latest 8 Feb 2025"_s);
    EXPECT_EQ(top.value, u"5"_s);
    EXPECT_EQ(top.fraction, 1.0);
    EXPECT_EQ(top.date, inDays(-40));
    // Index 1 is the first GCSE Maths file, the newest of its subject.
    EXPECT_EQ(top.files.first(), files[1].url);
    // One file against five in the largest group.
    EXPECT_EQ(subjects.rows.last().fraction, 0.2);
    EXPECT_EQ(card->line, u"Most notes: GCSE maths (5)."_s);
    EXPECT_EQ(card->figure, u"3"_s);
    EXPECT_EQ(card->figureLabel, u"subjects"_s);
    // The plain base: the newest file is 40 days old and nothing is due.
    EXPECT_EQ(card->relevance, 0.4);
    EXPECT_EQ(minisOf(*card), (QList<std::pair<QString, QString>>{{u"11"_s, u"notes and assignments"_s},
                                                                  {u"0"_s, u"due in the next 30 days"_s}}));
    EXPECT_EQ(card->files, urls(files));
    EXPECT_EQ(card->months.size(), 12);
}

TEST_F(StudiesCard, DueWindowAndUrgency)
{
    // Due dates sit on both sides of each bound. Today and day 30 are inside the window, yesterday
    // and day 31 outside; day 3 is urgent and day 4 is not.
    const QList<InsightFile> files{
        study(u"Essay on Hamlet"_s, -50, 30), study(u"Biology lab"_s, -50, 0), study(u"Late essay"_s, -50, -1),
        study(u"Far essay"_s, -50, 31),       study(u"Maths 1"_s, -50, 3),     study(u"Maths 2"_s, -50, 4),
    };
    const std::optional<Insight> card = Insights::studies(context(files));
    ASSERT_TRUE(card);
    ASSERT_EQ(sectionTitles(*card), QStringList({u"Due soon"_s, u"By subject"_s}));
    const Insight::Section &due = card->sections.first();
    EXPECT_EQ(due.note, u"the next 30 days"_s);
    // Sorted by due date, not by the order of the files.
    EXPECT_EQ(titlesOf(due), QStringList({u"Biology lab"_s, u"Maths 1"_s, u"Maths 2"_s, u"Essay on Hamlet"_s}));
    const struct
    {
        const char *detail;
        const char *value;
        bool urgent;
    } expected[] = {{"Due today", "20 Mar 2025", true},
                    {"Due in 3 days", "23 Mar 2025", true},
                    {"Due in 4 days", "24 Mar 2025", false},
                    {"Due in 30 days", "19 Apr 2025", false}};
    for (qsizetype index = 0; index < due.rows.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(due.rows[index].detail, QString::fromUtf8(expected[index].detail));
        EXPECT_EQ(due.rows[index].value, QString::fromUtf8(expected[index].value));
        EXPECT_EQ(due.rows[index].urgent, expected[index].urgent);
        EXPECT_TRUE(due.rows[index].date);
    }
    EXPECT_EQ(card->line, u"Next due: Biology lab, today. Most notes: Maths (2)."_s);
    EXPECT_EQ(card->relevance, 0.4 + 0.2);
    // In doubles 0.4 + 0.2 comes out slightly above 0.6, so this holds only if the card adds the
    // two parts rather than using 0.6 itself.
    EXPECT_GT(card->relevance, 0.6);
    EXPECT_EQ(card->minis.last().value, u"4"_s);
}

TEST_F(StudiesCard, RecentFileRaisesRelevance)
{
    // A file at most 30 days old lifts the base from 0.4 to 0.7, and 31 days is too old. Something
    // due adds 0.2 to either base.
    const struct
    {
        int newest;
        std::optional<int> dueIn;
        double relevance;
    } rows[] = {{-30, std::nullopt, 0.7}, {-31, std::nullopt, 0.4}, {-30, 5, 0.7 + 0.2}, {-31, 5, 0.4 + 0.2}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.newest);
        // Only the first file varies; the other three are 90 days old, so one recent file is
        // enough.
        const QList<InsightFile> files{study(u"Art 1"_s, row.newest, row.dueIn), study(u"Art 2"_s, -90),
                                       study(u"Art 3"_s, -90), study(u"Art 4"_s, -90)};
        const std::optional<Insight> card = Insights::studies(context(files));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->relevance, row.relevance);
        // The four titles differ only in their number, which is dropped, so they make one subject
        // and the label is singular.
        EXPECT_EQ(card->figureLabel, u"subject"_s);
    }
}

} // namespace
