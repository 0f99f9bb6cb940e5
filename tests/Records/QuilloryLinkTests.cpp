// Links between the file-manager actions and the application: building, reading and round trips.
#include "Records/QuilloryLink.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using Action = QuilloryLink::Action;
using Request = QuilloryLink::Request;

namespace {

// Paths are given as UTF-8 bytes, which lets the tables spell out accents and emoji with escapes.
FileUrl file(const char *path)
{
    return FileUrl::fromPath(QString::fromUtf8(path));
}

} // namespace

TEST(QuilloryLink, ActionsAreNamedByTheirHostsExactly)
{
    const QStringList hosts{u"rename"_s, u"rename-now"_s, u"sort"_s, u"why"_s};
    QStringList raw;
    for (const Action action : Action::allCases()) {
        raw.append(action.rawValue());
        EXPECT_EQ(Action::fromRawValue(action.rawValue()), action);
    }
    EXPECT_EQ(raw, hosts);
    EXPECT_EQ(Action::fromRawValue(u"Why"), std::nullopt);
    EXPECT_EQ(Action::fromRawValue(u"open"), std::nullopt);
    // The stored form is the hyphenated host, so the name of the case itself isn't accepted.
    EXPECT_EQ(Action::fromRawValue(u"renameNow"), std::nullopt);
}

TEST(QuilloryLink, MakesOnePathItemPerFileInOrder)
{
    EXPECT_EQ(QuilloryLink::make(Action::sort, {file("/Users/a/x.pdf"), file("/Users/a/y z.png")}),
              u"quillory://sort?path=/Users/a/x.pdf&path=/Users/a/y%20z.png"_s);
    EXPECT_EQ(QuilloryLink::make(Action::renameNow, {file("/a")}), u"quillory://rename-now?path=/a"_s);
    // No files means no link, which callers have to check for.
    EXPECT_EQ(QuilloryLink::make(Action::why, {}), std::nullopt);
}

TEST(QuilloryLink, ReadsOnlyItsOwnSchemeHostsAndAbsolutePaths)
{
    const struct
    {
        // Items are judged one by one: other names, relative paths and broken values are skipped,
        // while order and repeats are kept. An item's name is decoded first, so pa%74h counts as
        // path, and what follows # is ignored. A plus sign stays a plus and isn't read as a space.
        // The escapes %zz, %FF and %00 each spoil only their own item, leaving /ok.
        const char *link;
        // Nothing is returned when the scheme or host differs, even in case, when a user or port
        // is present, or when no usable path is left.
        std::optional<Request> expected;
    } cases[] = {
        {"quillory://why?path=/tmp/a.pdf", Request{Action::why, {file("/tmp/a.pdf")}}},
        {"quillory://rename-now?path=/a&path=/b", Request{Action::renameNow, {file("/a"), file("/b")}}},
        {"quillory://sort?path=/a&file=/b&path=relative&path=/a", Request{Action::sort, {file("/a"), file("/a")}}},
        {"quillory://sort?path=/a+b%2Bc", Request{Action::sort, {file("/a+b+c")}}},
        {"quillory://sort?pa%74h=/a&path=/b#path=/c", Request{Action::sort, {file("/a"), file("/b")}}},
        {"quillory://sort?path=/bad%zz&path=/no%FF&path=/nul%00&path=/ok", Request{Action::sort, {file("/ok")}}},
        {"quillory://sort?path=/\xC3\xA9t\xC3\xA9 \xF0\x9F\x93\x84",
         Request{Action::sort, {file("/\xC3\xA9t\xC3\xA9 \xF0\x9F\x93\x84")}}},
        {"Quillory://why?path=/tmp/a.pdf", std::nullopt},
        {"quillory://Why?path=/tmp/a.pdf", std::nullopt},
        {"quillory://open", std::nullopt},
        {"quillory://open?path=/tmp/a.pdf", std::nullopt},
        {"quillory://sort", std::nullopt},
        {"quillory://sort?path=", std::nullopt},
        {"quillory://sort?path", std::nullopt},
        {"quillory://sort?path=relative/a.pdf", std::nullopt},
        {"quillory://user@sort?path=/a", std::nullopt},
        {"quillory://sort:80?path=/a", std::nullopt},
        {"quillory:sort?path=/a", std::nullopt},
        {"quillories://sort?path=/a", std::nullopt},
        {"file:///a", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &[link, expected] : cases)
        EXPECT_EQ(QuilloryLink::read(QString::fromUtf8(link)), expected) << link;
}

TEST(QuilloryLink, AnyAbsolutePathComesBackUnchanged)
{
    // These names hold characters that have a meaning inside a link. The literal %41%2B must come
    // back as typed and not as A+, so the percent sign itself has to be escaped. The accented name
    // appears in composed and decomposed form.
    const QList<FileUrl> files{
        file("/home/a/Tax return 2024 (final).pdf"),
        file("/home/a/R&D = +50% #1?.pdf"),
        file("/home/a/%41%2B;:@$!*'[]{}|\\^`\"<>.txt"),
        file("/home/a/r\xC3\xA9sum\xC3\xA9.pdf"),
        file("/home/a/re\xCC\x81sume\xCC\x81.pdf"),
        file("/home/a/\xE6\x97\xA5\xE6\x9C\xAC/\xF0\x9F\x93\x84 tab\there.pdf"),
        file("/home/a/+"),
    };
    for (const Action action : Action::allCases()) {
        const std::optional<QString> link = QuilloryLink::make(action, files);
        // The link is dereferenced below, so a missing one has to end the test here.
        ASSERT_TRUE(link.has_value());
        for (const QChar c : *link)
            EXPECT_TRUE(c.unicode() > u' ' && c.unicode() < 0x7F) << "links are plain printable ASCII";
        EXPECT_EQ(QuilloryLink::read(*link), (Request{action, files})) << link->toStdString();
    }
}
