// File content records: what counts as nothing read, the spoken text, the theme and the keyed form.
#include "Records/FileContent.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The keys that a default record writes and that decoding insists on. The list is kept by hand, so
// a new field that is not optional has to be added here. Its order does not matter, as the
// comparison sorts a copy.
const QStringList requiredKeys{"text",     "imageLabels", "imageHints",  "faceCount", "largestFace",
                               "scanned",  "headings",    "wordsMissed", "spoken",    "heard",
                               "heardAll", "goodFrames",  "stillness",   "chapters",  "subtitles"};

// A valid stored record to start from: tests remove or replace one key of it, so that a failure to
// decode can come from that key alone.
QJsonObject defaults()
{
    return json::Coder<FileContent>::encode(FileContent()).toObject();
}

// Takes the object by value, so the caller's object stays as it was and calls can be nested to
// change several keys. An existing key is replaced.
QJsonObject with(QJsonObject object, const char *key, const QJsonValue &value)
{
    object.insert(QLatin1StringView(key), value);
    return object;
}

// Text that is not a JSON object gives an empty object and no error, so a slip in a literal shows
// only in the checks that follow.
QJsonObject parse(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

TEST(FileContent, EmptyLooksOnlyAtWhatWasRead)
{
    EXPECT_TRUE(FileContent().isEmpty());
    // Facts about the file, such as its pages, faces, sender, codes or sounds, do not count as
    // something read. Neither do image hints, while image labels in the list below do.
    const std::function<void(FileContent &)> stillEmpty[] = {
        [](FileContent &c) { c.pageCount = 3; },
        [](FileContent &c) { c.faceCount = 2; },
        [](FileContent &c) { c.sender = u"Acme"_s; },
        [](FileContent &c) { c.taken = QDateTime::currentDateTimeUtc(); },
        [](FileContent &c) { c.codes = QList<PrintedCode>{PrintedCode(PrintedCode::Kind::pix)}; },
        [](FileContent &c) {
            c.sounds = Soundscape{0.5, 0, 0, {}};
        },
        [](FileContent &c) { c.imageHints = {u"sky"_s}; },
    };
    for (const auto &change : stillEmpty) {
        // A new record for each change, so that an earlier change cannot decide the result.
        FileContent content;
        change(content);
        EXPECT_TRUE(content.isEmpty());
    }
    // What counts is that a value is present, not what it holds: a title set to an empty string
    // and a spoken piece without words both make the record not empty.
    const std::function<void(FileContent &)> notEmpty[] = {
        [](FileContent &c) { c.text = u"x"_s; },
        [](FileContent &c) { c.documentTitle = QString(); },
        [](FileContent &c) { c.imageLabels = {u"dog"_s}; },
        [](FileContent &c) {
            c.spoken = {{0, QString()}};
        },
        [](FileContent &c) { c.goodFrames = {1.5}; },
        [](FileContent &c) { c.subtitles = u"a"_s; },
        [](FileContent &c) { c.chapters = {u"Intro"_s}; },
    };
    for (const auto &change : notEmpty) {
        FileContent content;
        change(content);
        EXPECT_FALSE(content.isEmpty());
    }
}

TEST(FileContent, SaidJoinsThePiecesWithSingleSpaces)
{
    FileContent content;
    EXPECT_EQ(content.said(), QString());
    content.spoken = {{0, u"good"_s}, {1.2, u"day"_s}};
    EXPECT_EQ(content.said(), u"good day"_s);
    // An empty piece keeps its place in the join, so "good", "" and "day" give two spaces in a
    // row. Nothing is trimmed or left out.
    content.spoken = {{0, u"good"_s}, {1, QString()}, {2, u"day"_s}};
    EXPECT_EQ(content.said(), u"good  day"_s);
}

TEST(FileContent, ThemeFollowsLabelsTextAndFaces)
{
    FileContent content;
    content.faceCount = 1;
    content.largestFace = 0.07;
    // theme() passes on labels, text, face count and largest face, in that order. No text is set
    // here, hence the empty string.
    EXPECT_EQ(content.theme(), Theme::of({}, QString(), 1, 0.07));
    // Changing the labels after the first call shows that the theme is worked out again from the
    // current fields and not kept.
    content.imageLabels = {u"dog"_s};
    EXPECT_EQ(content.theme(), Theme::of({u"dog"_s}, QString(), 1, 0.07));
}

TEST(FileContent, DefaultRecordWritesTheFifteenRequiredKeysOnly)
{
    const QJsonObject stored = defaults();
    QStringList keys = stored.keys();
    keys.sort();
    // The constant is shared with other tests, so a copy is sorted.
    QStringList expected = requiredKeys;
    expected.sort();
    EXPECT_EQ(keys, expected);
    // Empty values of required fields are written as "", an empty array, 0 or false and not left
    // out, because decoding needs the keys to be there.
    EXPECT_EQ(stored.value(u"text"), QJsonValue(u""_s));
    EXPECT_EQ(stored.value(u"spoken"), QJsonValue(QJsonArray()));
    EXPECT_EQ(stored.value(u"faceCount"), QJsonValue(0));
    EXPECT_EQ(stored.value(u"stillness"), QJsonValue(0.0));
    EXPECT_EQ(stored.value(u"heardAll"), QJsonValue(false));
    EXPECT_TRUE(json::Coder<FileContent>::decode(stored).isEmpty());
}

TEST(FileContent, EveryRequiredKeyIsNeededAndTypesAreChecked)
{
    // Each round starts from a complete record and takes away one key, so every required key is
    // shown to be needed by itself.
    for (const QString &key : requiredKeys) {
        QJsonObject stored = defaults();
        stored.remove(key);
        EXPECT_THROW(json::Coder<FileContent>::decode(stored), DecodingError) << key.toStdString();
    }
    // Values are not converted: 1.5 is no face count, "2" no page count and 1 no boolean. Optional
    // keys such as taken, locked or codes may be left out, but once present they must have the
    // right type.
    const std::pair<const char *, QJsonValue> wrong[] = {
        {"text", 3},
        {"faceCount", 1.5},
        {"scanned", u"no"_s},
        {"spoken", QJsonArray{1}},
        {"taken", u"now"_s},
        {"pageCount", u"2"_s},
        {"locked", 1},
        {"codes", QJsonObject()},
        {"sounds", QJsonArray()},
    };
    for (const auto &[key, value] : wrong)
        EXPECT_THROW(json::Coder<FileContent>::decode(with(defaults(), key, value)), DecodingError) << key;
}

TEST(FileContent, OptionalKeysMayBeMissingOrNull)
{
    EXPECT_FALSE(json::Coder<FileContent>::decode(defaults()).taken.has_value());
    // A null under an optional key reads the same as a missing key.
    const FileContent nulls = json::Coder<FileContent>::decode(
        with(with(with(defaults(), "taken", QJsonValue::Null), "sounds", QJsonValue::Null), "codes", QJsonValue::Null));
    EXPECT_FALSE(nulls.taken.has_value());
    EXPECT_FALSE(nulls.sounds.has_value());
    EXPECT_FALSE(nulls.codes.has_value());
    // Unknown keys are ignored, so a record holding additional fields can still be read.
    EXPECT_NO_THROW(json::Coder<FileContent>::decode(with(defaults(), "somethingNew", 1)));
}

TEST(FileContent, SoundscapeNeedsAllFourKeys)
{
    const QJsonObject sounds = parse(R"({"speech":0.5,"music":0.25,"quiet":0.25,"others":["dog"]})");
    EXPECT_EQ(json::Coder<Soundscape>::decode(sounds), (Soundscape{0.5, 0.25, 0.25, {u"dog"_s}}));
    QJsonObject partial = sounds;
    partial.remove(u"others"_s);
    EXPECT_THROW(json::Coder<Soundscape>::decode(partial), DecodingError);
    // An incomplete soundscape fails the whole record. It is not dropped as if the optional key
    // were missing.
    EXPECT_THROW(json::Coder<FileContent>::decode(with(defaults(), "sounds", partial)), DecodingError);
    // The other sounds are compared as a list, so the same names in another order make a different
    // soundscape.
    EXPECT_NE((Soundscape{0.5, 0, 0, {u"a"_s, u"b"_s}}), (Soundscape{0.5, 0, 0, {u"b"_s, u"a"_s}}));
}

TEST(FileContent, PictureSizeIsWidthThenHeight)
{
    FileContent content;
    content.pictureSize = QSizeF(1080, 1920);
    const QJsonObject stored = json::Coder<FileContent>::encode(content).toObject();
    // The size is stored as a bare array of two numbers, so their order is the only thing that
    // tells width from height.
    EXPECT_EQ(stored.value(u"pictureSize"), QJsonValue(QJsonArray{1080.0, 1920.0}));
    EXPECT_EQ(json::Coder<FileContent>::decode(stored).pictureSize, QSizeF(1080, 1920));
    // An object with named sides and an array of one number are both refused, as only the
    // two-number form is read.
    for (const QJsonValue &bad : {QJsonValue(parse(R"({"width":1,"height":2})")), QJsonValue(QJsonArray{1.0})})
        EXPECT_THROW(json::Coder<FileContent>::decode(with(defaults(), "pictureSize", bad)), DecodingError);
}

TEST(FileContent, AFullRecordRoundTrips)
{
    FileContent content;
    content.text = u"Invoice 42"_s;
    content.documentTitle = u"Invoice"_s;
    content.imageLabels = {u"document"_s};
    content.imageHints = {u"paper"_s};
    content.pageCount = 2;
    content.duration = 12.5;
    content.pictureSize = QSizeF(640, 480);
    content.faceCount = 1;
    content.largestFace = 0.2;
    // The 250 milliseconds are there to show that fractions of a second survive the storing.
    content.taken = QDateTime::fromMSecsSinceEpoch(1'700'000'000'250, Qt::UTC);
    content.latitude = 48.1;
    content.longitude = 11.5;
    content.scanned = true;
    content.headings = {u"INVOICE"_s};
    content.sender = u"Acme"_s;
    // An optional that holds false is still a value and is written. Only an unset one leaves its
    // key out, and the count of keys below relies on this.
    content.locked = false;
    content.paper = true;
    content.pageKind = u"invoice"_s;
    content.pageKindProbability = 0.9;
    PrintedCode code(PrintedCode::Kind::swissBill);
    code.amount = 12;
    content.codes = QList<PrintedCode>{code};
    content.wordsMissed = true;
    content.misread = true;
    content.speechUnclear = true;
    content.unopenable = false;
    content.spoken = {{0.5, u"hello"_s}};
    content.heard = true;
    content.heardAll = true;
    content.sounds = Soundscape{0.7, 0.1, 0.2, {u"applause"_s}};
    content.goodFrames = {1, 2.5};
    content.stillness = 0.3;
    content.chapters = {u"One"_s};
    content.subtitles = u"Hi"_s;
    content.note = u"note"_s;
    content.artist = u"artist"_s;
    content.camera = u"camera"_s;
    content.software = u"software"_s;

    const QJsonObject stored = json::Coder<FileContent>::encode(content).toObject();
    // The 15 required keys plus the 21 optional fields set above. A new field needs a value here
    // and a higher count, or the round trip does not cover it.
    EXPECT_EQ(stored.size(), 36);
    // Dates are stored as seconds from the reference date: 1,700,000,000,250 ms are
    // 1,700,000,000.25 s since 1970, less the offset between the two starting points.
    EXPECT_DOUBLE_EQ(stored.value(u"taken").toDouble(), 1'700'000'000.25 - json::referenceDateOffset);
    // Each key listed in dateKeys must hold a number, so a name that is not a key of the record
    // fails here too.
    for (const char *key : FileContent::dateKeys)
        EXPECT_TRUE(stored.value(QLatin1StringView(key)).isDouble()) << key;
    // Goes through JSON text and not just through objects, so a loss in printing or parsing
    // numbers would show. The two stored forms are compared, which covers each key at once.
    const QJsonObject again =
        json::Coder<FileContent>::encode(
            json::Coder<FileContent>::decode(QJsonDocument::fromJson(QJsonDocument(stored).toJson()).object()))
            .toObject();
    EXPECT_EQ(again, stored);
}
