// Letters, forms and plain documents told from their first lines, names and closings.
#include "Foundation/PlainText.h"
#include "Understanding/LettersAndForms.h"
#include "Understanding/SampleFiles.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::Classifier;
using pellam::test::contentOf;
using pellam::test::factsOf;

// Checks how documents are recognised as letters, forms or plain papers from their wording. A
// letter needs an opening near the top and a closing in the same language; a form needs a form
// word in its lines. The later tests pair facts made from a file name with content made from text,
// because the same words can count for one file and not for another. The last test asks for the
// phrase by which a document describes itself.
TEST(LettersAndForms, Letters)
{
    // An opening alone or a closing alone is not enough: "Dear Anna," becomes a letter only once
    // "Kind regards" follows. In the last row the salutation stands on the eleventh line, too far
    // down to count as an opening.
    const struct
    {
        QString text;
        bool letter;
    } cases[] = {
        {u"To\nAcme Ltd\nMain Street\nPlease refund me.\nYours faithfully\nAnna"_s, true},
        {u"Tomorrow\nAcme Ltd\nYours faithfully"_s, false}, // "tomorrow" addresses nobody
        {u"Dear Anna,\nSee you soon."_s, false},
        {u"Dear Anna,\nSee you soon.\nKind regards"_s, true},
        {u"Dear Anna,\nSincerely Bob"_s, false}, // "sincerely," needs its comma
        {u"Dear Anna,\nSincerely, Bob"_s, true},
        {u"Müller GmbH\nHauptstraße 1\nSehr geehrte Frau Meier,\nanbei die Unterlagen.\nMit freundlichen Grüßen"_s,
         true},
        {u"Müller GmbH\nHauptstraße 1\nSehr geehrte Frau Meier,\nanbei die Unterlagen.\nLiebe Grüße, Yours truly"_s,
         false}, // the first opening decides, and its language has no closing here
        {u"株式会社山田\n拝啓 時下ますます\n敬具"_s, true},
        {u"株式会社山田\n拝啓時下ますますご清栄\n敬具"_s, true},
        {u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\nSehr geehrte Damen\nMit freundlichen Grüßen"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isLetter(plainLines(c.text), c.text), c.letter) << c.text.toStdString();
}

TEST(LettersAndForms, Forms)
{
    EXPECT_TRUE(callsItselfForm(plainLines(u"Antrag auf Elterngeld\nName"_s)));
    EXPECT_TRUE(callsItselfForm(plainLines(u"Acme\nBulletin d'inscription"_s)));
    // Japanese is written without spaces, so the form word must be found inside an unbroken run of
    // characters.
    EXPECT_TRUE(callsItselfForm(plainLines(u"入会申込書"_s)));
    // "Antrag" counts as a whole word only. Matching the start of a word would turn
    // "Antragsteller", an applicant, into a form.
    EXPECT_FALSE(callsItselfForm(plainLines(u"Antragsteller"_s)));
    EXPECT_FALSE(callsItselfForm({}));
}

TEST(LettersAndForms, PlainHeadingsAndOpenings)
{
    // Both photo rows have the same name and text and differ only in the paper flag. A picture's
    // heading counts once the picture is known to show paper, while the PDF rows need no such
    // flag.
    FileFacts photo = factsOf(u"menu.png"_s);
    FileContent paperPhoto = contentOf(u"Menu\nSoup 4.50"_s);
    paperPhoto.paper = true;
    // A heading word may stand below the first line, as "Dinner Menu" does, but "Save the Date"
    // belongs to the openings, which are tied to the first line. "Payroll services" shows that a
    // word merely close to a payslip heading does not count.
    const struct
    {
        FileFacts facts;
        FileContent content;
        bool headed;
    } cases[] = {
        {factsOf(u"a.pdf"_s), contentOf(u"Chez Nous\nDinner Menu\nSoup"_s), true},
        {photo, contentOf(u"Menu\nSoup 4.50"_s), false},
        {photo, paperPhoto, true},
        {factsOf(u"a.pdf"_s), contentOf(u"Save the Date - June 4"_s), true},
        {factsOf(u"a.pdf"_s), contentOf(u"Anna and Bob\nSummer\nOur Trip Plan"_s), false}, // openings: first line only
        {factsOf(u"a.pdf"_s), contentOf(u"Owner's Manual"_s), true},
        {factsOf(u"a.pdf"_s), contentOf(QString()), false},
        // A payslip heading anywhere in the first four lines, in any of the papers' languages.
        {factsOf(u"a.pdf"_s), contentOf(u"Transports Dumas SAS BULLETIN DE PAIE\nPériode: Mars 2023"_s), true},
        {factsOf(u"a.pdf"_s), contentOf(u"Grupo Levante S.A.\nNÓMINA\nFebrero 2024"_s), true},
        {factsOf(u"a.pdf"_s), contentOf(u"Van Dam B.V.\nSalarisstrook\nPeriode"_s), true},
        {factsOf(u"a.pdf"_s), contentOf(u"Acme Ltd\nPay slip for March"_s), true},
        {factsOf(u"a.pdf"_s), contentOf(u"Acme\nA\nB\nC\nPayslip"_s), false}, // past the fourth line
        {factsOf(u"a.pdf"_s), contentOf(u"Acme Ltd\nInvoice\nPayroll services"_s), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plainlyHeaded(c.facts, c.content), c.headed) << c.content.text.toStdString();
}

TEST(LettersAndForms, PlainDocumentsAndFormatSubjects)
{
    // The file name is enough on its own here, since "Q3" says nothing about the kind.
    EXPECT_TRUE(callsItselfPlain(factsOf(u"Meeting notes.pdf"_s), contentOf(u"Q3"_s)));
    // Here the name says nothing, and the word that decides stands on the sixth line, so the
    // search must reach further than the first few lines.
    EXPECT_TRUE(callsItselfPlain(factsOf(u"x.pdf"_s), contentOf(u"Hello\nThis month\nA\nB\nC\nUnsubscribe here"_s)));
    EXPECT_FALSE(callsItselfPlain(factsOf(u"x.pdf"_s), contentOf(u"Invoice 42"_s)));

    // The word "Report" comes from the file name; the text does not hold it.
    EXPECT_TRUE(formatSubject(factsOf(u"Q3 Report.xlsx"_s), contentOf(u"Sales by region"_s)));
    // The name holds "report" again, but it also says "Meeting notes", and that keeps the format
    // from giving the subject.
    EXPECT_FALSE(formatSubject(factsOf(u"Meeting notes - report.docx"_s), FileContent()));
    EXPECT_FALSE(formatSubject(factsOf(u"Sales.xlsx"_s), contentOf(u"By region"_s)));
    EXPECT_FALSE(formatSubject(factsOf(u"Report.pdf"_s), contentOf(u"A\nB\nC\nD\nE\nunsubscribe"_s)));
}

TEST(LettersAndForms, SelfDescription)
{
    EXPECT_EQ(selfDescription(contentOf(u"Recipe: How to bake bread"_s)), u"how to"_s); // table order decides
    // The phrase comes back in lower case and without the words around it, so "Admission Form
    // 2025" gives "admission form".
    EXPECT_EQ(selfDescription(contentOf(u"Admission Form 2025\nName"_s)), u"admission form"_s);
    // "How to" on the second line, below another heading, does not describe the document.
    EXPECT_EQ(selfDescription(contentOf(u"Invoice\nHow to pay"_s)), std::nullopt);
    EXPECT_EQ(selfDescription(FileContent()), std::nullopt);
}
