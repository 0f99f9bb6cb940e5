// Everyday files made on the spot for the naming tests and the naming benchmark: papers as PDFs, pictures with text,
// a photo with its capture date, office files, a mail, recordings, a video, an installer and an archive.
#pragma once

#include "QuilloryReader/TextPictures.h"
#include "Support/SamplePdf.h"
#include "Support/SampleVideo.h"
#include "Support/ZipWriting.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QString>
#include <QStringList>

#include <exiv2/exiv2.hpp>

#include <algorithm>

// Drawing text needs a QGuiApplication (fonts); everything else runs anywhere. Each maker is pure apart from the
// file it writes, and a failure to write ends the program: a missing sample would only make a test lie.
namespace pellam::test::samples {

using namespace Qt::Literals::StringLiterals;

// A one-page paper: a heading in large type, then its lines.
inline QByteArray paper(const QString &heading, const QStringList &lines)
{
    PdfPage page;
    page.texts.append({heading, 22, 72, 740});
    for (qsizetype i = 0; i < lines.size(); ++i)
        page.texts.append({lines[i], 11, 72, 700.0 - 16.0 * double(i)});
    return samplePdf({page});
}

inline QByteArray invoice(int number = 117)
{
    return paper(u"INVOICE"_s,
                 {u"Northwind Office Supplies Ltd"_s, u"12 Harbour Road, Bristol BS1 4QA"_s,
                  u"Invoice number: INV-2024-%1"_s.arg(number, 4, 10, QChar(u'0')), u"Invoice date: 12 March 2024"_s,
                  u"Due date: 11 April 2024"_s, u"Bill to: Jane Miller, 4 Elm Street, Bath"_s,
                  u"Description Qty Unit price Amount"_s, u"Printer paper A4, 5 boxes 5 24.00 120.00"_s,
                  u"Toner cartridge black 2 75.00 150.00"_s, u"Subtotal 270.00"_s, u"VAT 20% 54.00"_s,
                  u"Total due GBP 324.00"_s, u"Please pay by bank transfer within 30 days."_s});
}

inline QByteArray bankStatement()
{
    return paper(u"Account Statement"_s,
                 {u"Harbour Bank plc"_s, u"Statement period: 1 February 2024 to 29 February 2024"_s,
                  u"Account number: 12345678 Sort code: 20-00-00"_s, u"Opening balance 2,410.55"_s,
                  u"01 Feb Direct debit Council Tax 148.00"_s, u"05 Feb Card payment Grocer 62.10"_s,
                  u"15 Feb Salary 2,950.00"_s, u"20 Feb Standing order Rent 1,200.00"_s, u"Closing balance 3,950.45"_s,
                  u"Interest paid 0.00"_s});
}

inline QByteArray ticket()
{
    return paper(u"Boarding Pass"_s,
                 {u"Passenger: MILLER/JANE"_s, u"Flight BA 2490 London Gatwick (LGW) to Lisbon (LIS)"_s,
                  u"Date: 18 May 2024 Departure 07:25"_s, u"Gate closes 06:55 Seat 14C Boarding group 3"_s,
                  u"Booking reference: X7K9QP"_s, u"E-ticket number 125-2468013579"_s});
}

// A few pages of prose, for folders that are mostly text.
inline QByteArray report(int number)
{
    return samplePdf(
        {textPage(u"Quarterly report %1"_s.arg(number), 60), textPage(u"Findings"_s, 60), textPage(u"Appendix"_s, 30)});
}

inline QByteArray encoded(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, format))
        qFatal("can't encode a %s picture", format);
    return bytes;
}

// A till receipt as a camera takes it: enough printed lines to count as a paper.
inline QByteArray receiptPhoto()
{
    const QImage picture = drawnPicture(
        {1000, 1700},
        {{{u"CORNER BAKERY"_s}, 60, 20, 48, true},
         {{u"12 Market Street, Bath BA1 1NG"_s, u"Telephone 01225 555 0101"_s, u"VAT number GB 123 4567 89"_s,
           u"RECEIPT 0042"_s, u"Date 14/03/2024 Time 08:42"_s, u"Croissant 2 x 2.40 4.80"_s,
           u"Sourdough loaf 1 x 4.50 4.50"_s, u"Flat white coffee 1 x 3.20 3.20"_s, u"Orange juice 1 x 1.00 1.00"_s,
           u"TOTAL GBP 13.50"_s, u"Paid by card ending 4242"_s, u"VAT included 2.25"_s,
           u"Served by Emma at counter two"_s, u"Loyalty points balance 120"_s,
           u"Fresh bread every morning from seven"_s, u"Refunds within fourteen days with this receipt"_s,
           u"Thank you for your visit"_s, u"Please keep this receipt"_s},
          60,
          140,
          34}});
    return encoded(picture, "JPEG");
}

inline QByteArray screenshotPicture()
{
    return encoded(screenshot(), "PNG");
}

// A small camera picture without text, its capture time written into its EXIF block by exiv2.
inline void writePhoto(const QString &path, const QDateTime &taken, int seed = 0)
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor::fromHsv((seed * 37) % 360, 120, 160));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded(picture, "JPEG")) < 0)
        qFatal("can't write %s", qPrintable(path));
    file.close();
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString());
    image->readMetadata();
    Exiv2::ExifData exif;
    exif["Exif.Photo.DateTimeOriginal"] = taken.toString(u"yyyy:MM:dd HH:mm:ss"_s).toStdString();
    exif["Exif.Image.Make"] = std::string("Canon");
    image->setExifData(exif);
    image->writeMetadata();
}

// A mono 16-bit PCM WAV file of a quiet tone.
inline QByteArray recording(double seconds)
{
    constexpr quint32 rate = 8000;
    const auto samples = quint32(seconds * rate);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + samples * 2);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << rate << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples * 2);
    for (quint32 i = 0; i < samples; ++i)
        out << qint16((i / 20) % 2 ? 300 : -300);
    return bytes;
}

// A QuickTime movie of two seconds of a moving test pattern, written by FFmpeg.
inline void writeMovie(const QString &path)
{
    SampleVideo video;
    video.seconds = 2;
    if (!video.write(path))
        qFatal("can't write %s", qPrintable(path));
}

inline QByteArray wordDocument(const QStringList &paragraphs)
{
    QByteArray body;
    for (const QString &paragraph : paragraphs)
        body += "<w:p><w:r><w:t>" + paragraph.toHtmlEscaped().toUtf8() + "</w:t></w:r></w:p>";
    return zipArchive({{u"word/document.xml"_s, "<w:document><w:body>" + body + "</w:body></w:document>"}});
}

inline QByteArray contract()
{
    return wordDocument({u"Tenancy Agreement"_s,
                         u"This agreement is made on 1 June 2024 between the landlord, Harbour Homes Ltd, and the "
                         "tenant, Jane Miller."_s,
                         u"The landlord agrees to let the property at 4 Elm Street, Bath, for a term of twelve "
                         "months."_s,
                         u"The tenant shall pay a monthly rent of 950.00 pounds and a deposit of 1,100.00 pounds."_s,
                         u"Both parties agree to the terms and conditions set out in this contract."_s,
                         u"Signed by the landlord and the tenant."_s});
}

// A workbook of one sheet whose cells hold `rows`, tab-free.
inline QByteArray workbook(const QList<QStringList> &rows)
{
    QStringList strings;
    QByteArray sheet = "<?xml version=\"1.0\"?><worksheet><sheetData>";
    for (const QStringList &row : rows) {
        sheet += "<row>";
        for (const QString &cell : row) {
            sheet += "<c t=\"s\"><v>" + QByteArray::number(strings.size()) + "</v></c>";
            strings.append(cell);
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    QByteArray shared = "<sst>";
    for (const QString &text : strings)
        shared += "<si><t>" + text.toHtmlEscaped().toUtf8() + "</t></si>";
    shared += "</sst>";
    return zipArchive({{u"xl/sharedStrings.xml"_s, shared}, {u"xl/worksheets/sheet1.xml"_s, sheet}});
}

inline QByteArray budget()
{
    return workbook({{u"Household budget 2024"_s},
                     {u"Month"_s, u"Rent"_s, u"Food"_s, u"Travel"_s},
                     {u"January"_s, u"950"_s, u"410"_s, u"120"_s},
                     {u"February"_s, u"950"_s, u"385"_s, u"95"_s},
                     {u"March"_s, u"950"_s, u"402"_s, u"140"_s}});
}

inline QByteArray mail()
{
    return "From: \"Harbour Homes\" <lettings@harbourhomes.example>\r\n"
           "To: jane@example.com\r\n"
           "Date: Mon, 03 Jun 2024 09:12:00 +0100\r\n"
           "Subject: Your viewing appointment on Friday\r\n"
           "Content-Type: text/plain; charset=utf-8\r\n\r\n"
           "Dear Jane,\r\n\r\nThank you for your interest in 4 Elm Street. Your viewing is booked for Friday "
           "7 June at 5pm. Please bring photo identification.\r\n\r\nKind regards,\r\nHarbour Homes lettings team\r\n";
}

// A Debian package's first bytes; installers are known by their extension.
inline QByteArray installer()
{
    return "!<arch>\ndebian-binary   1700000000  0     0     100644  4         `\n2.0\n";
}

inline QByteArray archive()
{
    return zipArchive({{u"holiday/notes.txt"_s, "Packing list"}, {u"holiday/route.txt"_s, "Lisbon, Porto"}});
}

} // namespace pellam::test::samples
