// Binary property lists: every value type, dates far outside libplist's range, damaged files and JSON records.
#include "Platform/PropertyList.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QPoint>
#include <QRandomGenerator>
#include <QUrl>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// Built in UTC, so the expected instants are the same whatever time zone the test machine is set
// to.
QDateTime utc(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, millisecond), Qt::UTC);
}

// Encodes and decodes in one step. A failure comes back as a text instead of an empty optional, so
// a comparison with the expected tree fails and prints which half gave up.
QVariant roundTrip(const QVariant &tree)
{
    const auto bytes = plist::encode(tree);
    if (!bytes)
        return u"(not encoded)"_s;
    return plist::decode(*bytes).value_or(u"(not decoded)"_s);
}

// The shared fixture of the round-trip, damage and file tests. Each entry stands for a value kind
// or an edge of it: a null text that must equal an empty one after reading, both ends of the
// signed 64-bit range, a real that has no exact binary form, a leap day with 125 milliseconds, and
// empty containers inside others. The data's length of 10 is given outright because its first byte
// is zero and would otherwise end it.
QVariantMap everyType()
{
    return QVariantMap{
        {"text", u"Rechnung für März – 東京 🧾"_s},
        {"ascii", u"plain"_s},
        {"empty", QString()},
        {"integers", QVariantList{qint64(0), qint64(-1), qint64(300), std::numeric_limits<qint64>::max(),
                                  std::numeric_limits<qint64>::min()}},
        {"reals", QVariantList{0.1, -2.5, 3.0, 1e300}},
        {"flags", QVariantList{true, false}},
        {"when", utc(2024, 2, 29, 23, 59, 58, 125)},
        {"data", QByteArray("\x00\x01\xff binary", 10)},
        {"nothing", QVariantList()},
        {"nested", QVariantMap{{"deeper", QVariantMap{{"list", QVariantList{QVariantMap{}, QByteArray()}}}}}},
    };
}

// Gives exactly `width` bytes, highest first: bigEndian(300, 4) is 00 00 01 2C. The test on
// `shift` is needed because C++ leaves shifting a 64-bit value by 64 or more undefined. A width
// too small for the value drops its high bytes.
QByteArray bigEndian(quint64 value, int width)
{
    QByteArray bytes;
    // Wider than 8 bytes: the high bytes are zero.
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        bytes.append(char(shift < 64 ? value >> shift : 0));
    return bytes;
}

// A binary property list written byte by byte: `objects` in order (each its marker and contents, references 4
// bytes wide), object `root` at the top.
QByteArray binaryList(const QList<QByteArray> &objects, quint64 root = 0)
{
    // Objects start right after this 8-byte header, so the first offset is 8. A lone array({0})
    // takes 5 bytes, which puts the offset table at 13.
    QByteArray bytes("bplist00");
    QList<quint64> offsets;
    for (const QByteArray &object : objects) {
        offsets.append(quint64(bytes.size()));
        bytes += object;
    }
    // Taken before the offsets are appended, since the trailer must name where the table begins,
    // not where it ends.
    const quint64 table = quint64(bytes.size());
    for (const quint64 offset : offsets)
        bytes += bigEndian(offset, 4);
    // The trailer is the last 32 bytes: six zeros, the width of an offset, the width of a
    // reference, then object count, top object and table position in 8 bytes each. Counted from
    // the end, the offset width is at -26, the reference width at -25 and the last byte of the
    // offset table at -33; the tests that damage single bytes rely on these places.
    bytes += QByteArray(6, '\0') + char(4) + char(4);
    return bytes + bigEndian(quint64(objects.size()), 8) + bigEndian(root, 8) + bigEndian(table, 8);
}

// A container object: marker kind 0xA (array) or 0xD (dictionary, keys then values), its references.
QByteArray container(char kind, const QList<quint64> &refs)
{
    // A dictionary's count is of pairs, while `refs` holds its keys and its values, hence the
    // half. container(0xD, {1, 0}) is D1 with object 1 as key and object 0 as value.
    const qsizetype entries = kind == 0xD ? refs.size() / 2 : refs.size();
    // The marker's low four bits hold a count up to 14. The value 15 says that an integer object
    // with the count follows, here 0x12, a 4-byte one.
    QByteArray bytes = entries < 15 ? QByteArray(1, char(kind << 4 | entries))
                                    : QByteArray(1, char(kind << 4 | 0xF)) + char(0x12) + bigEndian(entries, 4);
    for (const quint64 ref : refs)
        bytes += bigEndian(ref, 4);
    return bytes;
}

QByteArray array(const QList<quint64> &refs)
{
    return container(0xA, refs);
}

// A text object (marker kind 0x6): `text` as big-endian UTF-16 code units.
QByteArray utf16(const QString &text)
{
    // Counts UTF-16 code units, not characters, as the format does; a character outside the basic
    // plane counts as two. The text "éx" becomes 62 00 E9 00 78.
    const qsizetype units = text.size();
    QByteArray bytes = units < 15 ? QByteArray(1, char(0x60 | units)) : "\x6F\x12" + bigEndian(quint64(units), 4);
    for (const QChar unit : text)
        bytes += bigEndian(unit.unicode(), 2);
    return bytes;
}

// `bytes` as binaryList() writes them, with entry `index` of the offset table pointing at `offset`.
QByteArray pointing(QByteArray bytes, qsizetype index, quint64 offset)
{
    // The last 8 bytes of the trailer hold the table's position. Entries are 4 bytes wide, so this
    // works only on bytes laid out by binaryList(). The replacement has the same length, so
    // nothing else moves.
    const qsizetype table = bytes.right(8).toHex().toLongLong(nullptr, 16);
    return bytes.replace(table + index * 4, 4, bigEndian(offset, 4));
}

// `depth` containers, each in the one before, the last empty; dictionaries keep each under the key "k", the last
// object.
QByteArray nested(int depth, char kind)
{
    // Built by a loop and not by nesting calls, so that a depth of 200,000 costs no stack here.
    // nested(3, 0xA) is three objects: an array referring to 1, an array referring to 2, and an
    // empty array.
    QList<QByteArray> objects;
    // Containers take the indexes 0 to depth - 1, so the one key shared by all the dictionaries
    // comes at index `depth` and must be appended last.
    const quint64 key = quint64(depth);
    for (int level = 0; level + 1 < depth; ++level)
        objects.append(kind == 0xD ? container(kind, {key, quint64(level + 1)}) : array({quint64(level + 1)}));
    objects.append(container(kind, {}));
    if (kind == 0xD)
        objects.append("\x51k");
    return binaryList(objects);
}
} // namespace

// Besides the dictionary, a bare text is tried as the top object, since the top needn't be a
// container.
TEST(PropertyList, EveryValueTypeRoundTrips)
{
    const auto bytes = plist::encode(everyType());
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(bytes->startsWith("bplist00"));
    EXPECT_EQ(plist::decode(*bytes), QVariant(everyType()));
    EXPECT_EQ(roundTrip(u"top-level text"_s), QVariant(u"top-level text"_s));
}

// What is read back has fewer types than what was written. The list and the map have to be spelled
// out in the expected tree because a QVariant holding a QStringList never equals one holding a
// QVariantList, nor a hash a map; numbers of different types do compare by value.
TEST(PropertyList, OtherIntegerAndListTypesAreWritten)
{
    const QVariantMap written{{"int", int(-7)},
                              {"uint", 7u},
                              {"unsigned", quint64(9)},
                              {"float", 0.5f},
                              {"names", QStringList{"a", "b"}},
                              {"hash", QVariantHash{{"k", true}}}};
    const QVariantMap read{{"int", qint64(-7)},
                           {"uint", qint64(7)},
                           {"unsigned", qint64(9)},
                           {"float", 0.5},
                           {"names", QVariantList{"a", "b"}},
                           {"hash", QVariantMap{{"k", true}}}};
    EXPECT_EQ(roundTrip(written), QVariant(read));
}

// libplist's date calls used in this file carry seconds since 2001 in 32 bits, which reach only
// from December 1932 to January 2069. The years 1, 1800, 2200 and 9999 and the end of 2069 lie
// outside; the first of 1933 is just inside. A double still tells milliseconds apart in the year
// 9999, where its steps are about 0.00003 seconds.
TEST(PropertyList, DatesFarFromNowAndFractionsRoundTripExactly)
{
    const QVariantList dates{
        utc(1800, 3, 4, 12, 0, 0, 123), utc(2200, 1, 1, 0, 0, 0, 999),
        utc(2001, 1, 1, 0, 0, 0, 0),    utc(1969, 12, 31, 23, 59, 59, 999),
        utc(1933, 1, 1, 0, 0, 0, 1),    utc(2069, 12, 31, 23, 59, 59, 5),
        utc(1, 1, 1, 0, 0, 0, 0),       utc(9999, 12, 31, 23, 59, 59, 999),
        utc(1800, 3, 4, 12, 0, 0, 123), // the same date twice
    };
    const QVariant decoded = roundTrip(QVariantMap{{"dates", dates}});
    // Checked first because roundTrip() reports failure as a text; that text is then the message,
    // where toMap() would merely give an empty map.
    ASSERT_EQ(decoded.typeId(), QMetaType::QVariantMap) << qPrintable(decoded.toString());
    const QVariantList back = decoded.toMap().value("dates").toList();
    // Must hold before the loop, which indexes both lists by the same position.
    ASSERT_EQ(back.size(), dates.size());
    for (qsizetype index = 0; index < dates.size(); ++index) {
        EXPECT_EQ(back[index].toDateTime(), dates[index].toDateTime()) << qPrintable(dates[index].toString());
        EXPECT_EQ(back[index].toDateTime().toMSecsSinceEpoch(), dates[index].toDateTime().toMSecsSinceEpoch());
    }
}

// Checks both directions against libplist itself, so that an error made alike in our encoder and
// our decoder can't cancel out.
TEST(PropertyList, DatesAreStandardForOtherReaders)
{
    // A date libplist can hold reads back through libplist alone as the same seconds since 2001.
    const auto bytes = plist::encode(QVariantMap{{"taken", utc(2021, 6, 1, 8, 30, 0, 0)}});
    ASSERT_TRUE(bytes);
    plist_t parsed = nullptr;
    plist_from_bin(bytes->constData(), uint32_t(bytes->size()), &parsed);
    ASSERT_TRUE(parsed);
    int32_t seconds = 0, micros = 0;
    // The item still belongs to `parsed`, so its values are copied out before the tree is freed.
    plist_get_date_val(plist_dict_get_item(parsed, "taken"), &seconds, &micros);
    plist_free(parsed);
    // 7,456 days from the start of 2001 to 1 June 2021 make 644,198,400 seconds, and 8:30 adds
    // 30,600.
    EXPECT_EQ(seconds, 644'229'000);
    EXPECT_EQ(micros, 0);

    // And one libplist wrote is read by us.
    plist_t dictionary = plist_new_dict();
    // The dictionary takes over the new date node, so freeing the dictionary later frees both.
    plist_dict_set_item(dictionary, "when", plist_new_date(-1'000'000, 0));
    char *written = nullptr;
    uint32_t length = 0;
    plist_to_bin(dictionary, &written, &length);
    // QByteArray copies the buffer, which is why libplist's own can be released on the next line.
    const QByteArray theirs(written, length);
    plist_to_bin_free(written);
    plist_free(dictionary);
    // A million seconds are 11 days, 13:46:40. Counted back from midnight on 1 January 2001 they
    // give 10:13:20 on 20 December 2000, so negative dates are covered too.
    EXPECT_EQ(plist::decode(theirs), QVariant(QVariantMap{{"when", utc(2000, 12, 20, 10, 13, 20, 0)}}));
}

// One bad value anywhere refuses the whole tree: the last case has it inside a list inside a
// dictionary with good entries. The u""_s literals keep their NUL because they carry their length.
// An unsigned number is refused only when it is beyond the signed range; a small one is written,
// as the test of the other integer types shows.
TEST(PropertyList, ValuesWithoutAPropertyListFormAreRefused)
{
    const QVariant cases[] = {
        QVariant(),
        QVariant::fromValue(nullptr),
        QDateTime(),
        u"cut\u0000here"_s,
        QVariantMap{{u"key\u0000"_s, 1}},
        QUrl(u"file:///a"_s),
        QPoint(1, 2),
        std::numeric_limits<quint64>::max(),
        QVariantMap{{"fine", 1}, {"list", QVariantList{1, QVariant()}}},
    };
    for (const QVariant &value : cases)
        EXPECT_FALSE(plist::encode(value)) << value.typeName();
}

TEST(PropertyList, DamagedBytesDecodeAsNothing)
{
    // Dereferenced without a check: that this tree encodes is asserted by the first test.
    const QByteArray good = *plist::encode(everyType());
    for (const QByteArray &bytes : {QByteArray(), QByteArray("bplist00"), QByteArray("<?xml version=\"1.0\"?><plist/>"),
                                    QByteArray(200, '\xff'), QByteArray("bplist00").append(40, '\0')})
        EXPECT_FALSE(plist::decode(bytes)) << bytes.toHex().constData();

    // Every proper prefix is tried. Since the trailer is found from the end of the bytes, each cut
    // makes other bytes stand in its place.
    for (qsizetype length = 0; length < good.size(); ++length)
        EXPECT_FALSE(plist::decode(good.first(length))) << length;

    // The fixed seed makes each run damage the same bytes, so a crash can be repeated.
    QRandomGenerator random(7);
    for (int round = 0; round < 300; ++round) {
        QByteArray damaged = good;
        // One to four bytes are overwritten, depending on the round. Positions start at 8 to keep
        // the header whole; otherwise the bytes could be refused for their header, before the
        // deeper checks run.
        for (int flip = 0; flip < 1 + round % 4; ++flip)
            damaged[8 + random.bounded(damaged.size() - 8)] = char(random.bounded(256));
        (void)plist::decode(damaged); // anything or nothing, but no crash
    }
}

TEST(PropertyList, NestingIsBoundedWithoutRecursion)
{
    // Starts as one empty list and is wrapped deepestNesting - 1 times, so it has exactly the
    // permitted depth. It is the value that the bytes from nested() must give.
    QVariant deepest = QVariantList();
    for (int level = 1; level < plist::deepestNesting; ++level)
        deepest = QVariantList{deepest};
    EXPECT_EQ(plist::decode(nested(plist::deepestNesting, 0xA)), deepest);
    EXPECT_TRUE(plist::decode(nested(plist::deepestNesting, 0xD)));
    // One level more is refused for arrays and dictionaries alike, which pins the limit from both
    // sides.
    EXPECT_FALSE(plist::decode(nested(plist::deepestNesting + 1, 0xA)));
    EXPECT_FALSE(plist::decode(nested(plist::deepestNesting + 1, 0xD)));
    // Nothing is written that couldn't be read back.
    EXPECT_TRUE(plist::encode(deepest));
    // The encoder keeps the same limit as the decoder: wrapping the deepest list once more makes
    // it unwritable.
    EXPECT_FALSE(plist::encode(QVariantList{deepest}));

    // Deep enough to overflow libplist's recursive parser: refused at once, and so is every cut of it (a parser
    // that followed the nesting would crash or take far past the test's patience).
    const QByteArray hostile = nested(200'000, 0xA);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(plist::decode(hostile));
    // The cuts fall in different places: early among the objects, still among the objects at half,
    // one byte short of a full offset table with no trailer, and in the trailer's last byte.
    for (const qsizetype cut : {qsizetype(40), hostile.size() / 2, hostile.size() - 33, hostile.size() - 1})
        EXPECT_FALSE(plist::decode(hostile.first(cut))) << cut;
    EXPECT_LT(timer.elapsed(), test::patience());
}

TEST(PropertyList, CyclesAndInconsistentStructuresDecodeAsNothing)
{
    // The base for the damaged copies: 63 bytes, with objects at 8, 13 and 18, the offset table at
    // 19 and the trailer at 31.
    const QByteArray deep = nested(3, 0xA);
    // Works on a copy, so `deep` stays whole for the other cases. A negative position counts from
    // the end, where the trailer's fields have fixed places.
    const auto withByte = [](QByteArray bytes, qsizetype at, char value) {
        bytes[at < 0 ? bytes.size() + at : at] = value;
        return bytes;
    };
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // The cases break one rule each. Some examples: 0xA5 announces five references, 20 bytes,
    // where 4 exist. 0x14 announces a 16-byte integer whose value, 1, would be fine, so its width
    // alone is the reason. Writing deep.size() - 40 = 23 into the last offset makes it point
    // between 19 and 30, inside the table itself, and writing 2 makes it point into the header.
    const Case cases[] = {
        {"array in itself", binaryList({array({0})})},
        {"arrays in each other", binaryList({array({1}), array({2}), array({0})})},
        {"dictionary in itself", binaryList({container(0xD, {1, 0}), "\x51k"})},
        {"reference past the objects", binaryList({array({5})})},
        {"references past the offset table", binaryList({"\xA5" + bigEndian(0, 4)})},
        {"count that isn't an integer", binaryList({"\xAF\x51" + bigEndian(0, 4)})},
        {"count 16 bytes wide", binaryList({"\xAF\x14" + bigEndian(1, 16) + bigEndian(0, 4)})},
        {"string past the offset table", binaryList({"\x5F\x11\x10\x00"})},
        {"text past the offset table", binaryList({"\x65\x00\x41"})},
        {"top object past the objects", binaryList({array({})}, 1)},
        {"references 0 bytes wide", withByte(deep, -25, 0)},
        {"references 9 bytes wide", withByte(deep, -25, 9)},
        {"offsets 0 bytes wide", withByte(deep, -26, 0)},
        {"offset into the offset table", withByte(deep, -33, char(deep.size() - 40))},
        {"offset into the header", withByte(deep, -33, 2)},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(plist::decode(c.bytes)) << c.name << " " << c.bytes.toHex().constData();
    // The unchanged bytes do decode, so the cases made from them are refused for their one altered
    // byte.
    EXPECT_TRUE(plist::decode(deep));
}

TEST(PropertyList, SharedObjectsStayInProportionToTheBytes)
{
    // Each array holds the next twice: 2^40 nodes for libplist, from 300 bytes.
    QList<QByteArray> doubling;
    // Objects 0 to 39 each refer twice to the next, and object 40 is the text at the bottom. There
    // is no cycle and the nesting is modest, so neither of those checks is enough here.
    for (quint64 level = 0; level < 40; ++level)
        doubling.append(array({level + 1, level + 1}));
    doubling.append("\x51x");
    // One mebibyte referred to 10,000 times: ten gigabytes of copies.
    QList<quint64> sameData(10'000, 1);
    // 0x4F is data whose length follows, here as a 4-byte integer.
    const QByteArray mebibyte = "\x4F\x12" + bigEndian(1 << 20, 4) + QByteArray(1 << 20, 'd');

    // Refused without following the copies, which would take hours.
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(plist::decode(binaryList(doubling)));
    EXPECT_FALSE(plist::decode(binaryList({array(sameData), mebibyte})));
    EXPECT_LT(timer.elapsed(), test::patience());

    // Equal values are written once and referred to wherever they stand, as in our own files.
    const QList<quint64> sameFlag(100'000, 1);
    // Sharing as such is allowed: 100,000 references to a one-byte object add little to the bytes
    // that hold them. A limit that counted references to the same object alone would refuse this.
    EXPECT_EQ(plist::decode(binaryList({array(sameFlag), "\x09"})), QVariant(QVariantList(100'000, true)));
    const QVariantList sameText(100'000, u"shared text"_s);
    const auto written = plist::encode(sameText);
    ASSERT_TRUE(written);
    // Written out each time, the 11 letters and their marker would take 1,200,000 bytes before any
    // reference, so staying below a million shows that the text is shared.
    EXPECT_LT(written->size(), 1'000'000);
    EXPECT_EQ(plist::decode(*written), QVariant(sameText));
}

TEST(PropertyList, FilesAreReplacedWhole)
{
    const test::TempFolder folder;
    const FileUrl path = FileUrl::fromPath(folder.filePath(u"content-cache.plist"_s));
    ASSERT_TRUE(plist::write(path, everyType()));
    EXPECT_EQ(plist::read(path), QVariant(everyType()));

    // Smaller than the first tree on purpose: bytes left over from the longer file would show when
    // it is read.
    const QVariantMap smaller{{"engine", qint64(8)}, {"entries", QVariantMap{}}};
    ASSERT_TRUE(plist::write(path, smaller));
    EXPECT_EQ(plist::read(path), QVariant(smaller));

    // The tree can't be encoded, so the write fails and must leave the earlier content readable,
    // with no second file listed beside it.
    EXPECT_FALSE(plist::write(path, QVariantMap{{"bad", QVariant()}}));
    EXPECT_EQ(plist::read(path), QVariant(smaller));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"content-cache.plist"});

    // The folder doesn't exist. Writing fails instead of creating it, and reading gives nothing.
    const FileUrl missing = FileUrl::fromPath(folder.filePath(u"missing/x.plist"_s));
    EXPECT_FALSE(plist::write(missing, smaller));
    EXPECT_FALSE(plist::read(missing));
    EXPECT_FALSE(plist::read(FileUrl::fromPath(folder.write(u"text.plist"_s, "not a property list"))));
}

// A private file is private from its first byte, also when it replaces one that others could read.
TEST(PropertyList, PrivateFilesAreReadableByTheirOwnerAlone)
{
    const test::TempFolder folder;
    const QString path = folder.filePath(u"answers.plist"_s);
    // The mask keeps the read, write and execute bits of owner, user, group and others, so an
    // extra right of any of them fails the comparison.
    const auto mode = [&] { return QFile::permissions(path) & 0x7777; };
    // Qt reports the rights of the file's owner and those of the current user separately. Both are
    // set here because the test owns the file.
    const auto ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

    ASSERT_TRUE(plist::write(FileUrl::fromPath(path), everyType()));
    // Opens the file to group and others first. Without this the replacement could keep the old
    // rights and still pass.
    ASSERT_TRUE(QFile::setPermissions(path, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(plist::write(FileUrl::fromPath(path), everyType(), FileWriting::Access::ownerOnly));
    EXPECT_EQ(mode(), ownerOnly);
    EXPECT_EQ(plist::read(FileUrl::fromPath(path)), QVariant(everyType()));

    // The other path: no earlier file whose rights could be taken over.
    const QString fresh = folder.filePath(u"fresh.plist"_s);
    ASSERT_TRUE(plist::write(FileUrl::fromPath(fresh), everyType(), FileWriting::Access::ownerOnly));
    EXPECT_EQ(QFile::permissions(fresh) & 0x7777, ownerOnly);
}

TEST(PropertyList, JsonRecordsGetTheirDatesAndComeBack)
{
    // The numbers under date keys count seconds from the start of 2001. Their fractions, .5, .25
    // and .125, are whole milliseconds and exact in binary, so the record can be compared for
    // equality after the way there and back.
    const QJsonObject record = QJsonDocument::fromJson(R"({
        "size": 12, "modified": 123.5,
        "content": {"text": "x", "taken": -6000000000.25, "duration": 3.5, "faceCount": 0,
                    "codes": [{"kind": "qr", "date": 7000000000.125}],
                    "goodFrames": [1, 2.5], "heard": true, "imageLabels": ["cat"]},
        "stamps": [0, 86400]})")
                                   .object();
    // Keys count at every depth, so "date" is found in an object inside a list inside "content".
    // For "stamps" the key applies to each element of its list.
    const QSet<QString> dateKeys{"modified", "taken", "date", "stamps"};
    const QVariantMap dictionary = plist::fromJsonRecord(record, dateKeys);

    EXPECT_EQ(dictionary.value("modified"), QVariant(utc(2001, 1, 1, 0, 2, 3, 500)));
    // A whole number under another key stays an integer, and below 3.5 stays a real: only the
    // listed keys turn numbers into dates.
    EXPECT_EQ(dictionary.value("size").typeId(), QMetaType::LongLong);
    const QVariantMap content = dictionary.value("content").toMap();
    // Six thousand million seconds are about 190 years, so this lands in 1810, and the seven
    // thousand million below in 2222. Both are beyond what 32-bit seconds can hold.
    EXPECT_EQ(content.value("taken").toDateTime().date().year(), 1810);
    EXPECT_EQ(content.value("codes").toList().first().toMap().value("date").toDateTime().date().year(), 2222);
    EXPECT_EQ(content.value("duration").typeId(), QMetaType::Double);
    EXPECT_EQ(dictionary.value("stamps").toList().last(), QVariant(utc(2001, 1, 2, 0, 0, 0, 0)));

    const auto stored = plist::encode(dictionary);
    ASSERT_TRUE(stored);
    const QVariant decoded = plist::decode(*stored).value_or(QVariant());
    EXPECT_EQ(decoded, QVariant(dictionary));
    EXPECT_EQ(plist::toJsonRecord(decoded.toMap()), record);

    // JSON has no type for bytes, so data are written as Base64 text.
    EXPECT_EQ(plist::toJsonRecord({{"data", QByteArray("hi")}}), (QJsonObject{{"data", "aGk="}}));
}

TEST(PropertyList, TextHoldingNulIsRefusedBeforeLibplistSeesIt)
{
    // libplist ends the whole process when it hands out such text: the bytes must be refused before.
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Covers the places where text can stand: an element, a key and the top object. The long one
    // has 41 units, so its count is held in a separate integer and not in the marker, which is
    // another way to the same check.
    const Case binary[] = {
        {"string", binaryList({array({1}), utf16(u"é\u0000x"_s)})},
        {"key", binaryList({container(0xD, {1, 2}), utf16(u"k\u0000é"_s), "\x09"})},
        {"top string", binaryList({utf16(u"\u0000"_s)})},
        {"long string", binaryList({array({1}), utf16(QString(40, u'é') + QChar(0))})},
    };
    for (const Case &c : binary)
        EXPECT_FALSE(plist::decode(c.bytes)) << c.name;
    // The same layout without the NUL is accepted, so it is the NUL that has the others refused.
    EXPECT_EQ(plist::decode(binaryList({array({1}), utf16(u"éx"_s)})), QVariant(QVariantList{u"éx"_s}));

    // The NUL is joined on as its own array, because a string literal turned into a QByteArray
    // ends at its first zero byte.
    const QByteArray nulInXml =
        "<plist><dict><key>k</key><string>\xc3\xa9" + QByteArray(1, '\0') + "a</string></dict></plist>";
    EXPECT_FALSE(plist::decodeXml(nulInXml));

    // A damaged cache file is read at every start: it must read as nothing, not stop the program.
    const test::TempFolder folder;
    folder.write(u"content-cache.plist"_s, binaryList({container(0xD, {1, 2}), utf16(u"1:2\u0000é"_s), "\x09"}));
    EXPECT_FALSE(plist::read(FileUrl::fromPath(folder.filePath(u"content-cache.plist"_s))));
}

TEST(PropertyList, OnlyTheDateObjectsOfTheTreeGetTheirSeconds)
{
    // Offset-table entries that no reference reaches, pointing at a "3" inside text, must leave the text as it is.
    const QByteArray units = pointing(binaryList({array({1}), utf16(u"33333333"_s), "\x09"}), 2, 15);
    EXPECT_EQ(plist::decode(units), QVariant(QVariantList{u"33333333"_s}));
    // The same with one-byte text, whose first letter "3" is at 14. The literal is split after
    // \x5C because the 3 would otherwise be read as part of the escape.
    const QByteArray ascii = pointing(binaryList({array({1}),
                                                  "\x5C"
                                                  "3 apples and",
                                                  "\x09"}),
                                      2, 14);
    EXPECT_EQ(plist::decode(ascii), QVariant(QVariantList{u"3 apples and"_s}));

    // A date the tree does refer to that lies inside other objects: the bytes are refused.
    EXPECT_FALSE(plist::decode(pointing(binaryList({array({1, 2}), utf16(u"33333333"_s), "\x09"}), 2, 19)));
    EXPECT_FALSE(plist::decode(pointing(binaryList({array({2, 1}), utf16(u"33333333"_s), "\x09"}), 2, 19)));
}

TEST(PropertyList, XmlNestingIsCountedOutsideCommentsAndOtherMarkup)
{
    const auto times = [](const char *text, int count) { return QByteArray(text).repeated(count); };
    // Deep enough to overflow libplist's recursive parser.
    const int hostile = 200'000;
    const QByteArray deep = times("<array>", hostile) + times("</array>", hostile);
    // As many closing tags as `deep` has opening ones. A counter that took them for real would be
    // 200,000 too low when the nesting starts and would let it through.
    const QByteArray closings = times("</array>", hostile);
    // One case for each kind of markup that can hide a tag: comment, CDATA section, processing
    // instruction, document type and attribute value. In the last, each opening tag is followed at
    // once by a false closing one, which would hold a wrong count near zero throughout.
    const QByteArray hidden[] = {
        "<plist><!-- " + closings + " -->" + deep + "</plist>",
        "<plist><array><string><![CDATA[" + closings + "]]></string>" + deep + "</array></plist>",
        "<plist><?hidden " + closings + " ?>" + deep + "</plist>",
        "<!DOCTYPE plist SYSTEM \"" + closings + "\"><plist>" + deep + "</plist>",
        "<plist>" + times("<array><true hidden=\"</array>\"/>", hostile) + closings + "</plist>",
    };
    // Each counted in one pass: a count that went back over the markup would take far past the test's patience.
    QElapsedTimer timer;
    timer.start();
    for (const QByteArray &text : hidden)
        EXPECT_FALSE(plist::decodeXml(text)) << text.first(60).constData();
    EXPECT_FALSE(plist::decodeXml("<plist>" + deep + "</plist>"));
    EXPECT_LT(timer.elapsed(), test::patience());

    // Markup that libplist might read another way than the count is refused, shallow as it is.
    for (const char *unsure : {"<plist><true a='x'/></plist>", "<plist><true a=x/></plist>",
                               "<!DOCTYPE plist [ <!ENTITY e \"x\"> ]><plist><true/></plist>",
                               "<plist><true/><!-- left open", "<plist><true/></plist"})
        EXPECT_FALSE(plist::decodeXml(unsure)) << unsure;

    // What property lists hold reads as before, whatever the nesting of markup that holds no elements.
    const QByteArray everyMarkup = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                   "<plist version=\"1.0\"><!-- </dict> <array> --><dict>\n"
                                   "\t<key>empty</key><array/><key>spaced</key><array />\n"
                                   "\t<key>text</key><string><![CDATA[<dict>]]></string>\n"
                                   "</dict ></plist>";
    // Proves that the markup was skipped and not counted or dropped: the tags in the comment
    // change nothing, the CDATA section comes back as the text "<dict>", and spaces before the end
    // of a tag are accepted.
    EXPECT_EQ(plist::decodeXml(everyMarkup),
              QVariant(QVariantMap{{"empty", QVariantList()}, {"spaced", QVariantList()}, {"text", u"<dict>"_s}}));
    // The 1,000 empty arrays all stand at the deepest permitted level. They are siblings, so each
    // must give its level back when it closes itself; otherwise they would add up and exceed the
    // limit.
    const QByteArray deepest = times("<array>", plist::deepestNesting - 1) + times("<array/>", 1000) +
                               times("</array>", plist::deepestNesting - 1);
    EXPECT_TRUE(plist::decodeXml("<plist>" + deepest + "</plist>"));
    // One array around the same text puts the innermost ones a level too deep.
    EXPECT_FALSE(plist::decodeXml("<plist><array>" + deepest + "</array></plist>"));
}
