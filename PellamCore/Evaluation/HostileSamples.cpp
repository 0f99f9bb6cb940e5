// The hostile sample files: made byte for byte into a folder the maker creates itself.
#include "Evaluation/Fuzz.h"

#include "Foundation/Logging.h"
#include "Platform/FileWriting.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <system_error>

namespace pellam::Fuzz {

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds each sample's bytes in memory and writes them into a folder that make() has just created.
// random(), pdf() and zip() supply the contents, with zip() resting on deflate() and little(), and
// falsified() altering a finished archive. makeNewFolder() has to come first and throws if it
// can't make the folder; after that, a file that can't be written only lowers the count. The pipe,
// the links and the unreadable file are made by system calls at the end of make().
QByteArray random(qsizetype count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // Fills whole 32-bit words, and the loop below adds the bytes left over: a count of 10 gives
    // two words and two single bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    for (qsizetype i = count / 4 * 4; i < count; ++i)
        bytes[i] = char(QRandomGenerator::system()->generate());
    return bytes;
}

// One A4 page showing the lines in a 14-point sans-serif font inside 50-point margins.
QByteArray pdf(const QStringList &lines)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer before the bytes are returned, so
        // the document is complete by then.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 72 dots per inch one unit is one point, which makes 595 by 842 the whole A4 page and
        // leaves 495 by 742 inside the margins.
        writer.setResolution(72);
        QPainter painter;
        if (!painter.begin(&writer))
            return {};
        QFont font(u"Sans Serif"_s);
        font.setStyleHint(QFont::SansSerif);
        font.setPointSizeF(14);
        painter.setFont(font);
        painter.drawText(QRectF(50, 50, 595 - 100, 842 - 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         lines.join(u'\n'));
        painter.end();
    }
    return bytes;
}

// One raw DEFLATE stream (no zlib or gzip wrapper); empty for empty input, on failure or when it doesn't fit.
QByteArray deflate(const QByteArray &input)
{
    if (input.isEmpty())
        return {};
    // Room for half the input, but at least 1024 bytes, so that a one-byte entry fits too. Input
    // that doesn't shrink to half its size gives an empty result.
    QByteArray output(std::max<qsizetype>(input.size(), 2049) / 2, Qt::Uninitialized);
    z_stream stream{};
    // The negative window size asks zlib for a stream without header or checksum, which is the
    // form a zip entry holds.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    stream.avail_in = uInt(input.size());
    stream.next_out = reinterpret_cast<Bytef *>(output.data());
    stream.avail_out = uInt(output.size());
    // The whole input goes through in one call, so anything but Z_STREAM_END means the output ran
    // out of room or the call failed. The length is read before deflateEnd releases the stream.
    const int result = ::deflate(&stream, Z_FINISH);
    const qsizetype written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END ? output.left(written) : QByteArray();
}

// `width` bytes of `value`, lowest first; at most 8.
void little(QByteArray &bytes, quint64 value, int width)
{
    // The value 20 in two bytes becomes 14 00 in hexadecimal.
    for (int i = 0; i < width; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

// A zip archive of deflated entries, its checksums left 0.
QByteArray zip(const QList<std::pair<QString, QByteArray>> &entries)
{
    QByteArray archive;
    QByteArray directory;
    for (const auto &[name, content] : entries) {
        const QByteArray compressed = deflate(content);
        const QByteArray encodedName = name.toUtf8();
        // Taken before the entry is added, because the directory must point at the start of its
        // local header.
        const quint64 offset = quint64(archive.size());
        // These 26 bytes, from the version needed to the length of the extra field, are the same
        // in the local header and the directory record, so they are built once. Method 8 is
        // DEFLATE.
        QByteArray common;
        little(common, 20, 2);
        little(common, 0, 2);
        little(common, 8, 2);
        little(common, 0, 2);
        little(common, 0, 2);
        little(common, 0, 4);
        little(common, quint64(compressed.size()), 4);
        little(common, quint64(content.size()), 4);
        little(common, quint64(encodedName.size()), 2);
        little(common, 0, 2);
        archive += "PK\x03\x04"_ba + common + encodedName + compressed;
        directory += "PK\x01\x02"_ba;
        little(directory, 20, 2);
        directory += common;
        // Comment length, first disk, internal and external attributes: all nothing.
        directory.append(QByteArray(2 + 2 + 2 + 4, '\0'));
        little(directory, offset, 4);
        directory += encodedName;
    }
    // Noted before the directory is added; the end record has to say where it begins.
    const quint64 directoryOffset = quint64(archive.size());
    archive += directory;
    archive += "PK\x05\x06"_ba;
    little(archive, 0, 2 + 2);
    // The count field has two bytes, so the number is capped at 65535, the largest they hold.
    little(archive, quint64(std::min<qsizetype>(entries.size(), 65535)), 2);
    little(archive, quint64(std::min<qsizetype>(entries.size(), 65535)), 2);
    little(archive, quint64(directory.size()), 4);
    little(archive, directoryOffset, 4);
    little(archive, 0, 2);
    return archive;
}

// The archive whose central directory claims 10 bytes for its first entry.
QByteArray falsified(QByteArray archive)
{
    const qsizetype at = archive.indexOf("PK\x01\x02"_ba);
    // In a directory record the uncompressed size stands 24 bytes after the start of the signature
    // and takes four bytes. The local header keeps the real size, so the two disagree.
    if (at >= 0 && at + 28 <= archive.size())
        archive.replace(at + 24, 4, QByteArray("\x0a\x00\x00\x00", 4));
    return archive;
}

// Writes a new file in the maker's own folder, never through a link; false when the file system refuses.
bool write(const FileUrl &folder, const QString &name, const QByteArray &bytes)
{
    const QByteArray path = folder.appending(name).nativePath();
    // O_EXCL makes the call fail when the name is already taken, even by a link, so nothing
    // existing is overwritten.
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    qsizetype done = 0;
    // One call may write only part of the bytes, so the loop goes on from where it stopped. An
    // interrupted call is repeated; any other error ends the loop with `done` short.
    while (done < bytes.size()) {
        const ssize_t step = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        done += step;
    }
    // Closing comes first in the condition, so the descriptor is released even after a short
    // write, and an error on closing counts as a failure too.
    return ::close(descriptor) == 0 && done == bytes.size();
}

// Makes the folder itself, refusing one that exists: the samples never land among files they could be taken for.
void makeNewFolder(const FileUrl &folder)
{
    // Only the parents may exist already. The plain mkdir after this fails for an existing folder,
    // and that becomes the exception.
    FileWriting::makeFolder(folder.parent());
    if (::mkdir(folder.nativePath().constData(), 0755) != 0)
        throw std::system_error(errno, std::generic_category(), folder.path().toStdString());
}

QByteArray base64Noise()
{
    // Base64 turns 3 bytes into 4, so 5 MiB of noise becomes nearly 7 million characters without a
    // line break.
    return random(5 * 1024 * 1024).toBase64();
}

QByteArray numberedLines()
{
    QByteArray text;
    for (int i = 0; i < 100000; ++i)
        text += "X-LINE-" + QByteArray::number(i) + ':' + QByteArray::number(i) + '\n';
    return text;
}

QByteArray giantClaim()
{
    return QByteArray::fromHex("89504E470D0A1A0A0000000D49484452000186A0000186A00806000000") + QByteArray(4, '\0');
}

} // namespace

int make(const FileUrl &folder)
{
    makeNewFolder(folder);
    int made = 0;
    const auto sample = [&](const QString &name, const QByteArray &bytes) { made += write(folder, name, bytes); };

    const QStringList extensions{u"pdf"_s,     u"docx"_s,   u"xlsx"_s, u"pptx"_s, u"eml"_s,   u"ics"_s,
                                 u"vcf"_s,     u"pkpass"_s, u"epub"_s, u"zip"_s,  u"jpg"_s,   u"png"_s,
                                 u"heic"_s,    u"txt"_s,    u"mov"_s,  u"mp3"_s,  u"pages"_s, u"key"_s,
                                 u"numbers"_s, u"csv"_s,    u"html"_s, u"rtf"_s};
    // Four samples for each of the 22 extensions make 88 files; the 20 made below bring the total
    // to 108.
    for (const QString &extension : extensions) {
        sample(u"empty."_s + extension, {});
        sample(u"garbled."_s + extension, random(65536));
        sample(u"almost-zip."_s + extension, "PK\x03\x04"_ba + random(4000));
        sample(u"almost-pdf."_s + extension, "%PDF-1.7\n"_ba + random(4000));
    }

    const QByteArray invoice = pdf({u"Figma"_s, u"INVOICE"_s, u"Invoice number INV-2231"_s, u"Amount due $45.00"_s});
    // Keeps the proper beginning but loses the end, where a PDF has its cross-reference table and
    // trailer.
    sample(u"cut-off.pdf"_s, invoice.left(invoice.size() / 3));
    // DEFLATE shrinks zeros about a thousandfold, so 60 MiB take up only some tens of kilobytes in
    // the archive. The full size is held in memory while the sample is built.
    const qsizetype bomb = 60 * 1024 * 1024;
    sample(u"bomb.docx"_s, zip({{u"word/document.xml"_s, QByteArray(bomb, '\0')}}));
    sample(u"bomb.zip"_s, zip({{u"a.txt"_s, QByteArray(bomb, '\0')}, {u"b.txt"_s, QByteArray(bomb, '\0')}}));
    sample(u"liar.xlsx"_s, falsified(zip({{u"xl/sharedStrings.xml"_s, QByteArray(4 * 1024 * 1024, '\0')}})));
    QList<std::pair<QString, QByteArray>> many;
    for (int i = 0; i < 20000; ++i)
        many.append({u"file-"_s + QString::number(i) + u".txt"_s, "x"_ba});
    sample(u"many.zip"_s, zip(many));
    sample(u"noisy.eml"_s,
           "Subject: "_ba + QByteArray(1048576, 'A') + "\nContent-Transfer-Encoding: base64\n\n" + base64Noise());
    sample(u"lines.ics"_s, numberedLines());
    // Eight bytes repeated 700000 times give 5.6 million bytes on a single line.
    sample(u"long-line.txt"_s, "invoice "_ba.repeated(700000));
    sample(u"not-utf8.txt"_s, random(20000));
    sample(u"giant-claim.png"_s, giantClaim());
    // U+202E makes the characters after it display from right to left, so the name on screen
    // differs from the stored order.
    sample(u"invoice\u202Efdp.exe.pdf"_s, invoice);
    // Each of the 80 letters takes three bytes in UTF-8, so with the extension the name has 244
    // bytes, just under the usual limit of 255.
    sample(QString(80, QChar(0x0915)) + u".pdf"_s, invoice);
    sample(u"line\nbreak.pdf"_s, invoice);
    sample(u"two:parts.pdf"_s, invoice);
    sample(u"🧾 फाइल ملف.pdf"_s, invoice);
    sample(u"CON.pdf"_s, pdf({u"CON"_s}));
    const QByteArray locked = folder.appending(u"locked-out.pdf"_s).nativePath();
    // Written without sample(), because the permissions may be taken away only after the bytes are
    // in and only if the file was made.
    if (write(folder, u"locked-out.pdf"_s, invoice)) {
        ++made;
        ::chmod(locked.constData(), 0);
    }
    // Opening a pipe to read normally blocks until someone opens it to write, and nobody here
    // does.
    made += ::mkfifo(folder.appending(u"pipe.pdf"_s).nativePath().constData(), 0644) == 0;
    made += ::symlink("/dev/zero", folder.appending(u"zero.txt"_s).nativePath().constData()) == 0;
    // The target is never made, so this link leads nowhere, while the one above leads to a device
    // that never reaches an end.
    made += ::symlink(folder.appending(u"missing.pdf"_s).nativePath().constData(),
                      folder.appending(u"nowhere.pdf"_s).nativePath().constData()) == 0;
    return made;
}

} // namespace pellam::Fuzz
