// File content records: what they say and their keyed form.
#include "Records/FileContent.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

// Derives a few answers from a content record and turns the record into JSON and back. The derived
// answers are worked out from the fields on each call, so they follow any change to the record.
// Decoding starts from a default record and fills it key by key, and encoding writes the same
// keys, so the two lists must be changed together. The picture size goes through a small private
// wrapper that gives it a two-number array form. Here, the spoken texts are joined in list order,
// and no pieces give an empty string.
QString FileContent::said() const
{
    QStringList texts;
    texts.reserve(spoken.size());
    for (const SpokenPiece &piece : spoken)
        texts.append(piece.text);
    return texts.join(u' ');
}

bool FileContent::isEmpty() const
{
    // The title is tested for presence, not for length, so a title that is set but empty makes the
    // record count as read. The other six are tested for being empty.
    return text.isEmpty() && !documentTitle && imageLabels.isEmpty() && spoken.isEmpty() && goodFrames.isEmpty() &&
           subtitles.isEmpty() && chapters.isEmpty();
}

std::optional<Theme> FileContent::theme() const
{
    // The face count and the largest face's area go along with the labels and text, so a change to
    // any of these four can change the theme.
    return Theme::of(imageLabels, text, faceCount, largestFace);
}

namespace {
// Gives the picture size its stored form without claiming QSizeF's coding for the whole library.
struct StoredSize
{
    // A type of our own lets the coder below be specialised privately, leaving QSizeF itself
    // without one here.
    QSizeF size;
};
} // namespace

namespace json {

// A size is two numbers, width first.
template <> struct Coder<StoredSize>
{
    // [1920, 1080] becomes a size 1920 wide and 1080 high. An array of one or three numbers is
    // refused before the elements are read, because the last line indexes both.
    static StoredSize decode(const QJsonValue &value)
    {
        const QList<double> numbers = Coder<QList<double>>::decode(value);
        if (numbers.size() != 2)
            wrongType("a width and a height");
        return {QSizeF(numbers[0], numbers[1])};
    }
    // Width goes first, matching the order in which decode() reads the two numbers.
    static QJsonValue encode(const StoredSize &stored) { return QJsonArray{stored.size.width(), stored.size.height()}; }
};

// Plain fields are read with require() and std::optional fields with maybe(), so a missing "text"
// fails the record while a missing "note" leaves the field unset. Making a new key required would
// therefore reject records stored before it existed.
FileContent Coder<FileContent>::decode(const QJsonValue &value)
{
    const QJsonObject object = Coder<QJsonObject>::decode(value);
    FileContent content;
    content.text = require<QString>(object, "text"_L1);
    content.documentTitle = maybe<QString>(object, "documentTitle"_L1);
    content.imageLabels = require<QStringList>(object, "imageLabels"_L1);
    content.imageHints = require<QStringList>(object, "imageHints"_L1);
    content.pageCount = maybe<int>(object, "pageCount"_L1);
    content.duration = maybe<double>(object, "duration"_L1);
    // Decoded through the wrapper and then unwrapped; without the key, the picture size stays
    // unset.
    if (const auto size = maybe<StoredSize>(object, "pictureSize"_L1))
        content.pictureSize = size->size;
    content.faceCount = require<int>(object, "faceCount"_L1);
    // Taken as stored: the 0 to 1 range isn't checked here.
    content.largestFace = require<double>(object, "largestFace"_L1);
    // A date key, so it must stay listed in dateKeys; another date field would have to be added
    // there as well.
    content.taken = maybe<QDateTime>(object, "taken"_L1);
    content.latitude = maybe<double>(object, "latitude"_L1);
    content.longitude = maybe<double>(object, "longitude"_L1);
    content.scanned = require<bool>(object, "scanned"_L1);
    content.headings = require<QStringList>(object, "headings"_L1);
    content.sender = maybe<QString>(object, "sender"_L1);
    content.locked = maybe<bool>(object, "locked"_L1);
    content.paper = maybe<bool>(object, "paper"_L1);
    // Kept as text and not checked against the known categories, so a consumer must be ready for a
    // name it doesn't know.
    content.pageKind = maybe<QString>(object, "pageKind"_L1);
    content.pageKindProbability = maybe<double>(object, "pageKindProbability"_L1);
    // An absent key and an empty array stay distinct: the first leaves the field unset, the second
    // gives a list with no codes.
    content.codes = maybe<QList<PrintedCode>>(object, "codes"_L1);
    content.wordsMissed = require<bool>(object, "wordsMissed"_L1);
    content.misread = maybe<bool>(object, "misread"_L1);
    content.speechUnclear = maybe<bool>(object, "speechUnclear"_L1);
    content.unopenable = maybe<bool>(object, "unopenable"_L1);
    // Each piece is decoded as part of the list, so one malformed piece fails the whole record.
    content.spoken = require<QList<SpokenPiece>>(object, "spoken"_L1);
    content.heard = require<bool>(object, "heard"_L1);
    content.heardAll = require<bool>(object, "heardAll"_L1);
    content.sounds = maybe<Soundscape>(object, "sounds"_L1);
    content.goodFrames = require<QList<double>>(object, "goodFrames"_L1);
    content.stillness = require<double>(object, "stillness"_L1);
    content.chapters = require<QStringList>(object, "chapters"_L1);
    content.subtitles = require<QString>(object, "subtitles"_L1);
    content.note = maybe<QString>(object, "note"_L1);
    content.artist = maybe<QString>(object, "artist"_L1);
    content.camera = maybe<QString>(object, "camera"_L1);
    content.software = maybe<QString>(object, "software"_L1);
    return content;
}

// The order of the calls doesn't shape the result, since QJsonObject keeps its keys sorted. What
// matters is that each key is spelt as in decode().
QJsonValue Coder<FileContent>::encode(const FileContent &content)
{
    QJsonObject object;
    put(object, "text"_L1, content.text);
    // An unset optional adds no key, which maybe() reads back as unset.
    put(object, "documentTitle"_L1, content.documentTitle);
    put(object, "imageLabels"_L1, content.imageLabels);
    put(object, "imageHints"_L1, content.imageHints);
    put(object, "pageCount"_L1, content.pageCount);
    put(object, "duration"_L1, content.duration);
    // The size must be wrapped by hand, which needs a value, so presence is tested here instead of
    // being left to put().
    if (content.pictureSize)
        put(object, "pictureSize"_L1, StoredSize{*content.pictureSize});
    // Written even when it is 0, because decode() requires the key; the same holds for the other
    // plain fields.
    put(object, "faceCount"_L1, content.faceCount);
    put(object, "largestFace"_L1, content.largestFace);
    put(object, "taken"_L1, content.taken);
    put(object, "latitude"_L1, content.latitude);
    put(object, "longitude"_L1, content.longitude);
    put(object, "scanned"_L1, content.scanned);
    put(object, "headings"_L1, content.headings);
    put(object, "sender"_L1, content.sender);
    put(object, "locked"_L1, content.locked);
    put(object, "paper"_L1, content.paper);
    put(object, "pageKind"_L1, content.pageKind);
    put(object, "pageKindProbability"_L1, content.pageKindProbability);
    put(object, "codes"_L1, content.codes);
    put(object, "wordsMissed"_L1, content.wordsMissed);
    put(object, "misread"_L1, content.misread);
    put(object, "speechUnclear"_L1, content.speechUnclear);
    put(object, "unopenable"_L1, content.unopenable);
    put(object, "spoken"_L1, content.spoken);
    put(object, "heard"_L1, content.heard);
    put(object, "heardAll"_L1, content.heardAll);
    put(object, "sounds"_L1, content.sounds);
    put(object, "goodFrames"_L1, content.goodFrames);
    put(object, "stillness"_L1, content.stillness);
    put(object, "chapters"_L1, content.chapters);
    put(object, "subtitles"_L1, content.subtitles);
    put(object, "note"_L1, content.note);
    put(object, "artist"_L1, content.artist);
    put(object, "camera"_L1, content.camera);
    put(object, "software"_L1, content.software);
    return object;
}

} // namespace json
} // namespace pellam
