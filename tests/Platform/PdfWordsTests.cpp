// PDF words through poppler's core library: the same words, boxes, order, spaces and sizes as poppler-cpp's own word
// list, which the reading of PDF text was first built on.
#include "Platform/PdfWords.h"
#include "Support/SamplePdf.h"

#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;
using namespace pellam::test;

namespace {

// Every word of every page of `pdf` beside poppler-cpp's, field by field.
void expectPopplersWords(const QByteArray &pdf)
{
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf.data(), int(pdf.size())));
    ASSERT_TRUE(document);
    const PdfWords words(pdf);
    for (int index = 0; index < document->pages(); ++index) {
        SCOPED_TRACE(index);
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        const std::vector<poppler::text_box> theirs = page->text_list(poppler::page::text_list_include_font);
        const std::vector<PdfWord> ours = words.of(index, true);
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t k = 0; k < ours.size(); ++k) {
            const poppler::ustring text = theirs[k].text();
            EXPECT_EQ(ours[k].text, QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size())));
            const poppler::rectf box = theirs[k].bbox();
            EXPECT_EQ(ours[k].left, box.left());
            EXPECT_EQ(ours[k].top, box.top());
            EXPECT_EQ(ours[k].right, box.right());
            EXPECT_EQ(ours[k].bottom, box.bottom());
            EXPECT_EQ(ours[k].rotation, theirs[k].rotation());
            EXPECT_EQ(ours[k].spaceAfter, theirs[k].has_space_after());
            EXPECT_EQ(ours[k].typeSize, theirs[k].get_font_size());
        }
    }
}

} // namespace

TEST(PdfWords, SameWordsAsPopplerCpp)
{
    PdfPage mixed;
    mixed.texts = {{u"Big Heading"_s, 20, 72, 700},
                   {u"Caf\u00e9 cr\u00e8me 4,50"_s, 10, 72, 600},
                   {u"Total:     12.50"_s, 10, 72, 580}};
    // Writing turned a quarter, down the margin.
    mixed.operators = "BT /F1 9 Tf 0 1 -1 0 580 200 Tm (Sideways note) Tj ET\n";
    expectPopplersWords(samplePdf({mixed, textPage(u"Terms"_s, 40)}));
}

TEST(PdfWords, NothingForWhatCannotBeRead)
{
    const QByteArray pdf = samplePdf({textPage(u"Only"_s, 2)});
    // Poppler's core reads with the global state that a poppler-cpp document keeps, as in the reader.
    const std::unique_ptr<poppler::document> keeper(poppler::document::load_from_raw_data(pdf.data(), int(pdf.size())));
    EXPECT_TRUE(PdfWords(pdf).of(1, false).empty());
    EXPECT_TRUE(PdfWords(pdf).of(-1, false).empty());
    // Sizes only when asked for.
    const std::vector<PdfWord> words = PdfWords(pdf).of(0, false);
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front().typeSize, 0);
    // Bytes that are no PDF have no pages.
    EXPECT_TRUE(PdfWords(QByteArrayView("not a pdf")).of(0, true).empty());
}
