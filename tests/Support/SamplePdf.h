// Small PDF files written by hand for tests and benchmarks: text pages, a title, encryption, damage.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace pellam::test {

// One line of text set in Helvetica at `size` points, its baseline at (x, y) from the page's lower left.
struct PdfText
{
    QString text; // Latin-1
    double size = 12;
    double x = 72;
    double y = 720;
};

struct PdfPage
{
    QList<PdfText> texts;
    double width = 612;
    double height = 792;
    QByteArray operators{}; // raw content-stream operators, drawn after the texts
};

struct PdfOptions
{
    QString title;                          // the document information's title, when not empty: one byte a character
    std::optional<int> claimedPageCount;    // a page count in the page tree that differs from its pages
    std::optional<QByteArray> userPassword; // encrypted (RC4, 40 bits) so that this password opens it
    qint64 at = 0;                          // where the document starts in its file, for its offsets
};

namespace detail {

inline QByteArray rc4(const QByteArray &key, const QByteArray &data)
{
    std::array<unsigned char, 256> s{};
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) % 256;
        std::swap(s[i], s[j]);
    }
    QByteArray out(data.size(), Qt::Uninitialized);
    for (qsizetype n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) % 256;
        j = (j + s[i]) % 256;
        std::swap(s[i], s[j]);
        out[n] = char(data[n] ^ s[(s[i] + s[j]) % 256]);
    }
    return out;
}

inline QByteArray escaped(const QString &text)
{
    QByteArray bytes = text.toLatin1();
    bytes.replace('\\', "\\\\").replace('(', "\\(").replace(')', "\\)");
    return bytes;
}

// The standard security handler, revision 2.
struct Encryption
{
    QByteArray key;
    QByteArray owner;
    QByteArray user;
    QByteArray id;
    int permissions = -44;

    explicit Encryption(const QByteArray &password)
    {
        static const QByteArray padding =
            QByteArray::fromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
        id = QByteArray::fromHex("0123456789ABCDEF0123456789ABCDEF");
        owner = QByteArray(32, 'o');
        QByteArray material = (password + padding).left(32) + owner;
        for (int shift = 0; shift < 32; shift += 8)
            material.append(char((permissions >> shift) & 0xFF));
        material += id;
        key = QCryptographicHash::hash(material, QCryptographicHash::Md5).left(5);
        user = rc4(key, padding);
    }

    QByteArray forObject(int number, const QByteArray &data) const
    {
        QByteArray material = key;
        material.append(char(number & 0xFF)).append(char((number >> 8) & 0xFF)).append(char((number >> 16) & 0xFF));
        material.append('\0').append('\0');
        return rc4(QCryptographicHash::hash(material, QCryptographicHash::Md5).left(10), data);
    }
};

} // namespace detail

// A complete PDF with one content stream per page; every object's offset in the cross-reference table is exact.
inline QByteArray samplePdf(const QList<PdfPage> &pages, const PdfOptions &options = {})
{
    const int pageCount = int(pages.size());
    const int firstPage = 4; // 1 catalog, 2 page tree, 3 font; then page and content pairs
    const int info = firstPage + 2 * pageCount;
    const int encrypt = info + 1;
    const std::optional<detail::Encryption> encryption =
        options.userPassword ? std::optional(detail::Encryption(*options.userPassword)) : std::nullopt;

    QList<QByteArray> objects;
    QByteArray kids;
    for (int i = 0; i < pageCount; ++i)
        kids += QByteArray::number(firstPage + 2 * i) + " 0 R ";
    objects.append("<< /Type /Catalog /Pages 2 0 R >>");
    objects.append("<< /Type /Pages /Kids [" + kids + "] /Count " +
                   QByteArray::number(options.claimedPageCount.value_or(pageCount)) + " >>");
    objects.append("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    for (int i = 0; i < pageCount; ++i) {
        const PdfPage &page = pages.at(i);
        QByteArray stream;
        for (const PdfText &line : page.texts) {
            stream += "BT /F1 " + QByteArray::number(line.size) + " Tf " + QByteArray::number(line.x) + ' ' +
                      QByteArray::number(line.y) + " Td (" + detail::escaped(line.text) + ") Tj ET\n";
        }
        stream += page.operators;
        const int contentNumber = firstPage + 2 * i + 1;
        if (encryption)
            stream = encryption->forObject(contentNumber, stream);
        objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + QByteArray::number(page.width) + ' ' +
                       QByteArray::number(page.height) + "] /Resources << /Font << /F1 3 0 R >> >> /Contents " +
                       QByteArray::number(contentNumber) + " 0 R >>");
        objects.append("<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream");
    }
    const QByteArray title = options.title.toLatin1();
    objects.append("<< /Title <" + (encryption ? encryption->forObject(info, title) : title).toHex() + "> >>");
    if (encryption) {
        objects.append("<< /Filter /Standard /V 1 /R 2 /O <" + encryption->owner.toHex() + "> /U <" +
                       encryption->user.toHex() + "> /P " + QByteArray::number(encryption->permissions) + " >>");
    }

    QByteArray pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    QList<qint64> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(options.at + pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qint64 xref = options.at + pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qint64 offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R /Info " +
           QByteArray::number(info) + " 0 R";
    if (encryption) {
        pdf += " /Encrypt " + QByteArray::number(encrypt) + " 0 R /ID [<" + encryption->id.toHex() + "> <" +
               encryption->id.toHex() + ">]";
    }
    pdf += " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// A page of `lineCount` lines of body text, each line starting with `label` and its number.
inline PdfPage textPage(const QString &label, int lineCount, int lineLength = 80)
{
    using namespace Qt::Literals::StringLiterals;
    PdfPage page;
    for (int i = 0; i < lineCount; ++i) {
        QString line = u"%1 %2 "_s.arg(label).arg(i);
        while (line.size() < lineLength)
            line += u"word "_s;
        page.texts.append({line.left(lineLength).trimmed(), 8, 36, 770.0 - 9.0 * (i % 84)});
    }
    return page;
}

} // namespace pellam::test
