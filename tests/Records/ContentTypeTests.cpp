// Content types: types of extensions and conformance through the shared MIME database.
#include "Records/ContentType.h"

#include <QtConcurrent>
#include <gtest/gtest.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

// Look-ups ignore the case of the extension, as the two PDF rows show. An empty or unknown
// extension gives application/octet-stream, so callers get a type in either case and need no check
// for a missing one.
TEST(ContentType, TypeOfExtension)
{
    const struct
    {
        const char *extension, *type;
    } rows[] = {
        {"pdf", "application/pdf"},
        {"PDF", "application/pdf"},
        {"jpg", "image/jpeg"},
        {"png", "image/png"},
        {"html", "text/html"},
        {"rtf", "application/rtf"},
        {"rtfd", "application/x-rtfd"},
        {"txt", "text/plain"},
        {"mov", "video/quicktime"},
        {"m4a", "audio/mp4"},
        {"", "application/octet-stream"},
        {"qqzzq", "application/octet-stream"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.extension);
        EXPECT_EQ(ContentType::forExtension(QString::fromUtf8(row.extension)).name(), QString::fromUtf8(row.type));
    }
}

// Conformance runs from the special to the general: text/html conforms to plain text, but not the
// other way round. The container does not decide the kind, so video/mp4 is no audio while
// audio/mp4 is. A directory is not data, and a type the database does not know conforms to its own
// name but not even to data.
TEST(ContentType, Conformance)
{
    const struct
    {
        const char *type;
        ContentType target;
        bool conforms;
    } rows[] = {
        {"text/html", ContentType::plainText(), true},
        {"application/rtf", ContentType::plainText(), true},
        {"text/rtf", ContentType::rtf(), true}, // an alias meets its canonical name
        {"application/json", ContentType::plainText(), true},
        {"text/plain", ContentType::html(), false},
        {"application/pdf", ContentType::pdf(), true},
        {"application/pdf", ContentType::image(), false},
        {"application/pdf", ContentType::data(), true},
        {"image/jpeg", ContentType::image(), true},
        {"image/svg+xml", ContentType::image(), true},
        {"image/x-canon-cr2", ContentType::image(), true},
        {"video/mp4", ContentType::movie(), true},
        {"video/mp4", ContentType::audio(), false},
        {"audio/mp4", ContentType::audio(), true},
        {"audio/ogg", ContentType::audio(), true},
        {"inode/directory", ContentType::data(), false},
        {"application/x-rtfd", ContentType::rtfd(), true},
        {"application/x-rtfd", ContentType::plainText(), false},
        {"image/*", ContentType::image(), true},
        {"application/x-unheard-of", ContentType::data(), false},
        {"application/x-unheard-of", ContentType(u"application/x-unheard-of"_s), true},
    };
    for (const auto &row : rows) {
        // Names both sides of the row in a failure message, since the same type appears with
        // several targets.
        SCOPED_TRACE(std::string(row.type) + " to " + row.target.name().toStdString());
        EXPECT_EQ(ContentType(QString::fromUtf8(row.type)).conforms(row.target), row.conforms);
    }
}

TEST(ContentType, KeepsTheGivenNameAndComparesByIt)
{
    // An alias keeps its own spelling, and equality compares names. So text/rtf differs from rtf()
    // here, although the table above has it conform to rtf(). Code that means the kind of a file
    // should ask conforms() and not compare.
    const ContentType alias(u"text/rtf"_s);
    EXPECT_EQ(alias.name(), u"text/rtf"_s);
    EXPECT_NE(alias, ContentType::rtf());
    EXPECT_EQ(ContentType(u"application/pdf"_s), ContentType::pdf());
    // Equal types must hash alike to work as keys of a QHash or QSet.
    EXPECT_EQ(qHash(ContentType::pdf()), qHash(ContentType(u"application/pdf"_s)));
}

TEST(ContentType, RepeatedLookUpsAgree)
{
    // The first round may have to fill the cache, while later ones can be answered from it. Both
    // ways must give the same type.
    for (int round = 0; round < 3; ++round)
        EXPECT_EQ(ContentType::forExtension(u"jpeg"_s), ContentType::jpeg());
}

TEST(ContentType, LookUpsFromManyThreadsAgreeWithFreshOnes)
{
    // More distinct extensions than the cache keeps, so it also empties itself while other threads read it.
    QStringList extensions;
    // By the remainder of i, a third of the entries are pdf, a third png and the rest made-up
    // names: 0 gives pdf, 1 png, 2 x2, 5 x5. That makes 1,666 made-up extensions, mixed with two
    // that keep coming back.
    for (int i = 0; i < 5000; ++i)
        extensions.append(i % 3 == 0 ? u"pdf"_s : i % 3 == 1 ? u"png"_s : u"x%1"_s.arg(i));
    // Runs on the global thread pool and returns once every extension is done. The workers only
    // hand back a bool, and the one expectation is checked on the test's own thread.
    const QList<bool> right = QtConcurrent::blockingMapped(extensions, [](const QString &extension) {
        const ContentType type = ContentType::forExtension(extension);
        if (extension == "pdf"_L1)
            return type == ContentType::pdf() && type.conforms(ContentType::data());
        if (extension == "png"_L1)
            return type == ContentType::png() && type.conforms(ContentType::image());
        // The made-up extensions must come out as plain data, even when the cache is emptied
        // between two look-ups.
        return type == ContentType::data();
    });
    EXPECT_FALSE(right.contains(false));
}
