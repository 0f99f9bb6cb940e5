// The category judgement over short papers in many languages: the nine paper categories, type-settled and fallback
// categories, paid or due between invoice and receipt, letters and forms, and how sure each answer is.
#include "Understanding/CategoryJudgement.h"
#include "Understanding/SampleFiles.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::Classifier;
using pellam::test::contentOf;
using pellam::test::factsOf;

namespace pellam::Classifier {

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of Certainty. It lets a failed comparison show a word in place of a raw enum value. The last
// branch prints "weak" for whatever is neither certain nor likely, so a new enumerator would need
// its own branch here.
void PrintTo(Certainty certainty, std::ostream *out)
{
    *out << (certainty == Certainty::certain ? "certain" : certainty == Certainty::likely ? "likely" : "weak");
}

} // namespace pellam::Classifier

namespace {

// One paper and the answer expected for it. The list form of expectJudged builds the content from
// the text; the form that is given a content uses the text only in its failure messages.
struct Case
{
    QString name; // the file's name: its extension gives its type
    QString text;
    FileCategory category;
    Certainty certainty;
};

// Judges the content it is given and not c.text, so a test can first set what plain text cannot
// carry, such as the paper flag. The caller keeps the two in step, or a failure would print words
// that were not judged.
void expectJudged(const Case &c, const FileContent &content)
{
    const Judgement judged = judge(factsOf(c.name), content);
    // Both checks are EXPECT and not ASSERT, so a wrong category does not hide a wrong certainty,
    // and a failing row does not end the list.
    EXPECT_EQ(judged.category, c.category)
        << c.name.toStdString() << ": " << c.text.toStdString() << " gave " << judged.category.rawValue().toStdString();
    EXPECT_EQ(judged.certainty, c.certainty) << c.name.toStdString() << ": " << c.text.toStdString();
}

// Each row gets a fresh content made from its text alone, so nothing carries over from one row to
// the next, and no row here sets printed codes or the paper flag.
void expectJudged(std::initializer_list<Case> cases)
{
    for (const Case &c : cases)
        expectJudged(c, contentOf(c.text));
}

} // namespace

// All rows share one file name, so only the text can tell them apart. Each category is tried in at
// least three languages, and the English resume shows that section headings such as "Work
// Experience" and "Skills" are enough without a word for the document itself.
TEST(CategoryJudgement, PaperCategoriesInManyLanguages)
{
    const auto certain = Certainty::certain;
    expectJudged({
        {u"scan.pdf"_s, u"Invoice\nInvoice number: 42\nAmount due: 10.00"_s, FileCategory::invoice, certain},
        {u"scan.pdf"_s, u"Rechnung\nRechnungsnummer: 2024-118\nRechnungsdatum: 03.05.2024\nZahlbar bis 17.05.2024"_s,
         FileCategory::invoice, certain},
        {u"scan.pdf"_s, u"Facture\nNuméro de facture : F-2024-001\nMontant à payer : 120,00 €"_s, FileCategory::invoice,
         certain},
        {u"scan.pdf"_s, u"請求書\n請求書番号 1234\nご請求金額 ¥5,000\nお支払期限 2024年5月31日"_s,
         FileCategory::invoice, certain},

        {u"scan.pdf"_s,
         u"Coffee House\nReceipt\nLatte 4.50\nTotal paid 4.50\nPaid with Visa, card ending 1234\nThank you for your "
         u"purchase"_s,
         FileCategory::receipt, certain},
        {u"scan.pdf"_s, u"Ticket de compra\nSupermercado Sol\nGracias por su compra\nPagado con tarjeta"_s,
         FileCategory::receipt, certain},
        {u"scan.pdf"_s, u"收据\n实收 ¥100\n找零 ¥0\n谢谢惠顾"_s, FileCategory::receipt, certain},

        {u"scan.pdf"_s,
         u"Bank Statement\nStatement period: 1 May - 31 May\nOpening balance 1,000.00\nClosing balance 1,200.00"_s,
         FileCategory::bankStatement, certain},
        {u"scan.pdf"_s, u"Rekeningafschrift\nBeginsaldo € 1.000,00\nEindsaldo € 1.200,00"_s,
         FileCategory::bankStatement, certain},
        {u"scan.pdf"_s, u"Выписка по счёту\nВходящий остаток 1000\nИсходящий остаток 1200"_s,
         FileCategory::bankStatement, certain},

        {u"scan.pdf"_s,
         u"Form 16\nCertificate under section 203 of the Income-tax Act\nAssessment Year 2024-25\nTDS deducted"_s,
         FileCategory::taxDocument, certain},
        {u"scan.pdf"_s, u"Einkommensteuerbescheid 2023\nFinanzamt München\nSteuernummer 123/456/78901"_s,
         FileCategory::taxDocument, certain},
        {u"scan.pdf"_s, u"종합소득세 신고서\n세무서 제출용"_s, FileCategory::taxDocument, certain},

        {u"scan.pdf"_s,
         u"Rental Agreement\nThis agreement is made between the landlord and the tenant.\nThe parties agree to the "
         u"terms and conditions below."_s,
         FileCategory::contract, certain},
        {u"scan.pdf"_s, u"Kira sözleşmesi\nKiraya veren: Ahmet Yılmaz\nKiracı: Ayşe Demir\nDepozito: 5000 TL"_s,
         FileCategory::contract, certain},
        {u"scan.pdf"_s, u"عقد إيجار\nالمؤجر: أحمد\nالمستأجر: محمد"_s, FileCategory::contract, certain},

        {u"scan.pdf"_s, u"Republic of India\nPermanent Account Number\nDate of Birth 01/01/1990"_s,
         FileCategory::idDocument, certain},
        {u"scan.pdf"_s, u"Reisepass\nStaatsangehörigkeit: Deutsch\nGeburtsdatum: 12.03.1985"_s,
         FileCategory::idDocument, certain},
        {u"scan.pdf"_s, u"運転免許証\n生年月日 昭和60年"_s, FileCategory::idDocument, certain},

        {u"scan.pdf"_s, u"Boarding Pass\nFlight BA 117\nGate 22  Seat 14A\nBooking reference XJ7K2L"_s,
         FileCategory::ticket, certain},
        {u"scan.pdf"_s, u"Biglietto del treno\nPartenza: Roma 10:00\nArrivo: Milano 13:00\nCarrozza 5 Posto 12"_s,
         FileCategory::ticket, certain},
        {u"scan.pdf"_s, u"탑승권\n출발 서울\n도착 부산\n좌석 12A"_s, FileCategory::ticket, certain},

        {u"scan.pdf"_s,
         u"Jane Doe\nSummary\nExperienced engineer.\nWork Experience\nAcme, 2019-2024\nEducation\nMIT\nSkills\nC++"_s,
         FileCategory::resume, certain},
        {u"scan.pdf"_s, u"Lebenslauf\nMax Mustermann\nBerufserfahrung\nAcme GmbH\nAusbildung\nTU München"_s,
         FileCategory::resume, certain},
        {u"scan.pdf"_s, u"个人简历\n工作经历\n教育背景\n专业技能"_s, FileCategory::resume, certain},

        {u"scan.pdf"_s, u"Lecture Notes\nChapter 3: Thermodynamics\nLearning objectives"_s, FileCategory::studyMaterial,
         certain},
        {u"scan.pdf"_s, u"Vorlesung 4\nKapitel 2: Integralrechnung\nÜbungsblatt 3"_s, FileCategory::studyMaterial,
         certain},
        {u"scan.pdf"_s, u"第3講 線形代数\n講義ノート\n演習問題"_s, FileCategory::studyMaterial, certain},
    });
}

TEST(CategoryJudgement, TypeAndPrintedCodesSettleFirst)
{
    // On its own this text is a clear invoice, so each other category below must come from the
    // file's type or a printed code.
    const FileContent invoice = contentOf(u"Invoice\nInvoice number: 42\nAmount due: 10.00"_s);
    // The extension outranks the words: an invoice text inside a .py file is still code, and the
    // answer is certain.
    EXPECT_EQ(judge(factsOf(u"report.py"_s), invoice), (Judgement{FileCategory::code, Certainty::certain}));
    EXPECT_EQ(judge(factsOf(u"setup.exe"_s), invoice), (Judgement{FileCategory::installer, Certainty::certain}));

    // A copy, so the codes set on it leave the plain invoice as it was.
    FileContent boarding = invoice;
    // The boarding pass stands between two payment codes, so a judgement that looked only at the
    // first or the last code would fail here.
    boarding.codes =
        QList<PrintedCode>{PrintedCode(PrintedCode::Kind::upi), PrintedCode(PrintedCode::Kind::boardingPass),
                           PrintedCode(PrintedCode::Kind::sepaTransfer)};
    EXPECT_EQ(judge(factsOf(u"pass.pdf"_s), boarding), (Judgement{FileCategory::ticket, Certainty::certain}));
    // This replaces the whole list; a boarding pass left in it would still make the file a ticket.
    boarding.codes = QList<PrintedCode>{PrintedCode(PrintedCode::Kind::pix)};
    EXPECT_EQ(judge(factsOf(u"pass.pdf"_s), boarding).category, FileCategory::invoice); // a Pix code settles nothing
}

// With too little in the text the file's type chooses: document for the PDFs, graphic for the PNG,
// photo for the JPEG and spreadsheet for the XLSX. That answer is likely when nothing points
// elsewhere and drops to weak when a stray word does, as "train" does for a ticket. The two Jane
// rows hold the same text, so the "CV" in the file name alone lifts the second one to a certain
// resume.
TEST(CategoryJudgement, FallbackWhenNothingScoresEnough)
{
    const auto likely = Certainty::likely;
    const auto weak = Certainty::weak;
    expectJudged({
        {u"story.pdf"_s, u"The quick brown fox jumps over the lazy dog near the river bank."_s, FileCategory::document,
         likely},
        {u"story.pdf"_s, u"The train left early."_s, FileCategory::document, weak}, // one pointing word
        {u"drawing.png"_s, u"Blue circles"_s, FileCategory::graphic, likely},
        {u"IMG_0001.jpg"_s, u"We walked to the train"_s, FileCategory::photo, weak},
        {u"Sales.xlsx"_s, u"Region North South"_s, FileCategory::spreadsheet, likely},
        {u"Jane.pdf"_s, u"Summary\nI like hiking."_s, FileCategory::document, likely}, // one resume heading alone
        {u"Jane CV.pdf"_s, u"Summary\nI like hiking."_s, FileCategory::resume, Certainty::certain}, // "cv" heads too
    });
}

// Signs of payment pull towards receipt and an open balance pulls towards invoice; where a paper
// shows both, the open balance wins. The last two rows show it: cash and change make the tax
// invoice a receipt, and adding "Balance due 20.00" turns it back into an invoice.
TEST(CategoryJudgement, PaidOrDueDecidesBetweenInvoiceAndReceipt)
{
    const auto certain = Certainty::certain;
    expectJudged({
        // A paid tax invoice is a receipt: the receipt ends 3 above the invoice.
        {u"gst.pdf"_s, u"Tax Invoice\nInvoice No 1\nGSTIN 29ABCDE1234F1Z5\nTotal paid 500"_s, FileCategory::receipt,
         certain},
        // Something still due makes an order receipt an invoice.
        {u"order.pdf"_s, u"Payment receipt\nThank you for your order\nOrder total 99.00\nBalance due 99.00 by 1 June"_s,
         FileCategory::invoice, certain},
        // Neither said: equal scores keep invoice first.
        {u"both.pdf"_s, u"Invoice\nReceipt"_s, FileCategory::invoice, Certainty::likely},
        // A shop's tax invoice paid at the counter is a receipt, though no receipt word is printed.
        {u"shop.pdf"_s, u"TAX INVOICE\nInvoice No 88\nTotal 39.90\nCash 50.00\nChange 10.10"_s, FileCategory::receipt,
         certain},
        // Payment at a counter with something still due stays an invoice.
        {u"credit.pdf"_s, u"TAX INVOICE\nInvoice No 88\nCash 50.00\nChange 10.10\nBalance due 20.00"_s,
         FileCategory::invoice, certain},
    });
}

// Most rows carry a word of some other category on purpose, such as "invoice number", "Receipt" or
// "Flight and gate", and the kind of paper has to outweigh it. The exceptions are papers that
// belong elsewhere by their nature: the job offer is a contract although it is written as a
// letter, and the course handbook is study material.
TEST(CategoryJudgement, LettersFormsAndPlainDocumentsStayDocuments)
{
    const auto certain = Certainty::certain;
    // The letter speaks of an "amount due", as a bill would. Three rows reuse it: alone it stays a
    // document, below a "Tax Invoice" heading it becomes an invoice, and below a subject line
    // naming a tax invoice it stays a letter.
    const QString letter =
        u"Dear Sir,\nI am writing about the amount due on my account for last month.\nYours sincerely,\nAnn"_s;
    expectJudged({
        {u"letter.pdf"_s, letter, FileCategory::document, certain},
        {u"letter.pdf"_s, u"Tax Invoice\n"_s + letter, FileCategory::invoice, certain},
        {u"letter.pdf"_s, u"Subject: Tax invoice 55\n"_s + letter, FileCategory::document, certain},
        {u"form.pdf"_s,
         u"Application for membership\nName ____\nAddress ____\nSignature ____\nQuote invoice number 12 below"_s,
         FileCategory::document, certain},
        {u"form.pdf"_s,
         u"Antrag auf Elterngeld\nBitte tragen Sie die Rechnungsnummer der letzten Zahlung hier unten ein\nName"_s,
         FileCategory::document, certain},
        {u"offer.pdf"_s,
         u"Dear Anna,\nWe are delighted and pleased to offer you the position of senior engineer at Acme "
         u"Corporation.\nKind regards"_s,
         FileCategory::contract, Certainty::likely},
        {u"menu.pdf"_s, u"Chez Nous\nDinner Menu\nSoup of the day 6.00\nReceipt on request"_s, FileCategory::document,
         certain},
        {u"router.pdf"_s, u"How to reset your router\nInvoice number is on the box"_s, FileCategory::document, certain},
        {u"handbook.pdf"_s, u"Course Handbook 2025\nWelcome"_s, FileCategory::studyMaterial, certain},
        {u"minutes.pdf"_s, u"Team sync\nMeeting notes\nFlight and gate for the trip"_s, FileCategory::document,
         certain},
        // A payslip carries totals and net amounts, yet it is no bill.
        {u"893660.pdf"_s,
         u"Transports Dumas SAS BULLETIN DE PAIE\nPériode: Mars 2023\nSalaire brut 3 731,94\nNet à payer "
         u"2 756,67 €\nTotal 2 756,67"_s,
         FileCategory::document, certain},
        {u"163681.pdf"_s,
         u"Van Dam Logistiek B.V. SALARISSTROOK\nPeriode: December 2024\nBruto loon 4.120,67\nTotaal te betalen "
         u"3.756,14\nFactuur nvt"_s,
         FileCategory::document, certain},
    });
}

// Both the score and its lead over the runner-up count. A lead of 2 (6 against 4) is only likely,
// while a lead of 3 (9 against 6) is certain. A score of 5 stays likely even with no rival, but 8
// without one is certain. The filler lines hold the deciding phrase down on the fifth line, so
// shortening these texts moves it up and may change the scores.
TEST(CategoryJudgement, CertaintyFollowsScoreAndLead)
{
    expectJudged({
        {u"a.pdf"_s, u"Acme Travel\nFlight desk\nGate area\nMain street\nGoverning law applies."_s,
         FileCategory::contract, Certainty::likely}, // 6 against 4
        {u"a.pdf"_s,
         u"Contract summary\nFlight gate seat\nLine three\nLine four\nGoverning law applies.\nSignature below."_s,
         FileCategory::contract, Certainty::certain}, // 9 against 6
        {u"a.pdf"_s, u"Agreement\nBetween two friends about lunch."_s, FileCategory::contract,
         Certainty::likely}, // 5 alone
        // A phrase its list names twice counts once: 6 against 4.
        {u"a.pdf"_s, u"Flight desk\nGate area\nLine three\nLine four\nPayment received."_s, FileCategory::receipt,
         Certainty::likely},
        {u"a.pdf"_s, u"Summary\nProjects"_s, FileCategory::resume, Certainty::certain}, // 3 + 3 + 2
    });
}

TEST(CategoryJudgement, PhotographedTillReceipt)
{
    // No receipt word is printed here, only a total, cash and change.
    FileContent till = contentOf(u"TOTAL 12.50\nCASH 20.00\nCHANGE 7.50"_s);
    // The flag is set by hand because contentOf is given nothing but text. It stays set for the
    // PDF check below too, so the two checks differ only in the file's type.
    till.paper = true;
    expectJudged({u"IMG_2.jpg"_s, till.text, FileCategory::receipt, Certainty::likely}, till);
    // The same words in a PDF add nothing.
    expectJudged({u"till.pdf"_s, till.text, FileCategory::document, Certainty::likely}, till);
    // Every receipt word misread: the total and the card's payment still tell.
    FileContent misread =
        contentOf(u"MERANTI (SP) SDN. BHD.\nCashler : ann\nSubTatat: 191.22\nTotal Inclusive GST: 191.20\n"
                  u"VISA 191.20\nThank you. Please come again."_s);
    // This is a separate content, so it needs the flag again; without it the photo would not be
    // marked as a paper.
    misread.paper = true;
    expectJudged({u"IMG_3.jpg"_s, misread.text, FileCategory::receipt, Certainty::likely}, misread);
}

// None of these papers prints a word for receipt. Each has a total and a means of payment in its
// own language: "EC-Karte", "PIN" or "CONTANTI". The Italian one has no tax line, so the answer
// cannot depend on one.
TEST(CategoryJudgement, PhotographedTillReceiptsInOtherLanguages)
{
    const struct
    {
        QString text;
    } cases[] = {
        {u"DROGERIE WENZEL\nShampoo 8,80\nSumme EUR 12,31 €\nEC-Karte 12,31\nMwSt 19%"_s},
        {u"Slagerij Verhoeven\nRookworst 4,91\nTOTAAL € 20,91\nPIN 20,91\nBTW 9%"_s},
        {u"Panificio Rossi\nFocaccia 3,20\nTOTALE EURO 3,20\nCONTANTI 5,00"_s},
    };
    for (const auto &c : cases) {
        FileContent till = contentOf(c.text);
        till.paper = true;
        // The Case supplies the file name, the expected answer and the failure text, while the
        // judgement reads till with its paper flag set.
        expectJudged({u"IMG_4.jpg"_s, till.text, FileCategory::receipt, Certainty::likely}, till);
    }
}

// The integers 0 to 2 stand for the levels from least to most sure.
TEST(CategoryJudgement, CertaintyFromInteger)
{
    EXPECT_EQ(certaintyFrom(0), Certainty::weak);
    EXPECT_EQ(certaintyFrom(1), Certainty::likely);
    EXPECT_EQ(certaintyFrom(2), Certainty::certain);
    // The nearest values outside the range on both sides give no certainty; they are not clamped
    // to weak or certain.
    EXPECT_EQ(certaintyFrom(-1), std::nullopt);
    EXPECT_EQ(certaintyFrom(3), std::nullopt);
    // Certainties compare by how sure they are, so reordering the enumerators would fail here.
    EXPECT_LT(Certainty::weak, Certainty::likely);
    EXPECT_LT(Certainty::likely, Certainty::certain);
}
