// Tests of the PDF calls when their plug-in can't be loaded: each answers as for a PDF it can't read, the engine's
// own title cleaning still works, and the loader's one line is all the log gets.
#include "Files/ThumbnailGenerator.h"
#include "Foundation/PellamError.h"
#include "Platform/PlugIn.h"
#include "Reading/Documents/PdfPlugIn.h"
#include "Reading/Pictures/AttachedPdf.h"
#include "Reading/Pictures/EInvoice.h"
#include "Support/AsyncTest.h"
#include "Support/LogCapture.h"
#include "Support/SamplePdf.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using namespace pellam::test;

// A plug-in is loaded once a process: the one test looks in an empty folder before its first PDF call.
TEST(PdfCalls, withoutThePlugInEveryPdfReadsAsUnreadable)
{
    const TempFolder empty;
    PlugIn::lookIn(empty.path());
    const LogCapture log;
    const TempFolder folder;
    const QString path =
        folder.write(u"stack.pdf"_s, samplePdf({textPage(u"Invoice 1 of 2"_s, 30), textPage(u"Invoice 2 of 2"_s, 30)}));
    const FileUrl url = FileUrl::fromPath(path);

    const FileContent content = test::await(PdfReading::readPDF(url, {}));
    EXPECT_TRUE(content.text.isEmpty());
    EXPECT_FALSE(content.pageCount);
    EXPECT_TRUE(test::await(PdfReading::firstPage(url, 300)).isNull());
    EXPECT_TRUE(PdfReading::leadingText(samplePdf({textPage(u"Invoice"_s, 3)}), 2).isEmpty());
    EXPECT_TRUE(OwnThumbnailer(2, {}, QString()).make(url, 200).isNull());
    // A recognised invoice's root gives a record, whatever it holds.
    const AttachedPdfOptions invoice{"BT /F1 12 Tf 72 720 Td (Invoice) Tj ET",
                                     NameNode{{{"factur-x.xml", "<rsm:CrossIndustryInvoice/>"}}, {}}};
    EXPECT_EQ(Codes::eInvoiceOfPdf(attachedPdf(invoice)), std::nullopt);

    EXPECT_FALSE(PDFSplitter::opens(url));
    EXPECT_EQ(test::await(PDFSplitter::parts(url)), (QList<PDFSplitter::Part>{{{0, 0}, u"stack"_s}}));
    try {
        (void)PDFSplitter::split(url, {{{0, 0}, u"First"_s}, {{1, 1}, u"Second"_s}});
        ADD_FAILURE() << "a split without the plug-in wrote its parts";
    } catch (const PellamError &error) {
        EXPECT_EQ(error.url(), url);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"stack.pdf"_s});

    EXPECT_EQ(PdfReading::cleanDocumentTitle(u"Microsoft Word - Annual_report.docx"_s), u"Annual report"_s);
    EXPECT_FALSE(PlugIn::isMapped(PdfPlugIn::name));
    EXPECT_EQ(log.messages("pellam.platform").filter(u"QuilloryPdf"_s).size(), 1);
}
