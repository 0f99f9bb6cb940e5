// Reading the text of one requested picture file.
#include "PictureReading.h"

#include "Recognizers.h"

#include "Platform/BoundedFile.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <optional>

namespace pellam::reader {

namespace {

// The file is read whole before decoding, so a slow or stalled file holds only its own reading: the decoders'
// format probing runs under a lock of the whole process. Larger files are not pictures the client writes.
constexpr qint64 mostFileBytes = qint64(512) << 20;

// Larger pictures are refused before decoding: one such file could hold gigabytes of pixels.
constexpr qint64 mostPixels = 100'000'000;
// Formats that can't tell their size before decoding are still held to 100 megapixels of 4 bytes each.
constexpr int mostMegabytes = 400;

ReaderAnswer failure(qint64 id, const QString &error)
{
    ReaderAnswer answer;
    answer.id = id;
    answer.error = error;
    return answer;
}

// Opened as the engine opens a user's file: a FIFO, device or folder put where a picture was is refused at once
// instead of holding a reading thread, and a file that grows while it is read is taken at its size when opened.
std::optional<QByteArray> fileBytes(const QString &path)
{
    const std::optional<BoundedFile> file = BoundedFile::open(FileUrl::fromPath(path));
    if (!file || file->size() > mostFileBytes)
        return std::nullopt;
    return file->read(0, file->size());
}

} // namespace

ReaderAnswer readPicture(const ReaderRequest &request, Recognizers &recognizers)
{
    const QString unreadable = QStringLiteral("unreadable picture");
    const std::optional<QByteArray> bytes = fileBytes(request.image);
    if (!bytes)
        return failure(request.id, unreadable);
    QBuffer buffer;
    buffer.setData(*bytes);
    QImageReader file(&buffer);
    // The request's orientation alone decides how the picture is turned.
    file.setAutoTransform(false);
    file.setAllocationLimit(mostMegabytes);
    const QSize size = file.size();
    if (size.isValid() && qint64(size.width()) * size.height() > mostPixels)
        return failure(request.id, unreadable);
    QImage picture;
    if (!file.read(&picture) || picture.isNull())
        return failure(request.id, unreadable);

    const Recognition recognition =
        request.reader == QLatin1String("paper")
            ? Recognizers::paper(picture, request.orientation)
            : recognizers.text.recognize(picture, request.languages, request.quick, request.orientation);
    if (recognition.failed())
        return failure(request.id, recognition.error);
    ReaderAnswer answer;
    answer.id = request.id;
    for (const RecognizedLine &line : recognition.lines) {
        answer.lines.append(line.text);
        answer.heights.append(line.box.height());
        answer.tops.append(line.box.top());
        answer.lefts.append(line.box.left());
        answer.rights.append(line.box.right());
    }
    answer.confidence = recognition.confidence();
    return answer;
}

} // namespace pellam::reader
