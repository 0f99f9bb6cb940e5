// Type-settled and fallback categories.
#include "Understanding/TypeCategories.h"

#include "Foundation/Logging.h"
#include "Reading/ContentReader.h"
#include "Reading/ReaderTable.h"
#include "Understanding/CategorySigns.h"
#include "Understanding/Formats.h"

#include <QFile>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Classifier {
namespace {

// Chooses a file's category from its extension, type and other facts, in two stages.
// fixedCategory() is an ordered chain in which the first match wins, and it gives nothing when the
// content has to decide. The fallbackCategory() pair always gives an answer: it tries formatKind()
// first, then tells documents, photos and graphics apart. Extensions are lower-cased before they
// are looked up, so the tables here hold lower case only. The file itself is opened only for the
// transport-stream test, which relies on the packet length below.
constexpr qsizetype packetSize = 188;

// The source-code kinds of the shared MIME database (it has no common parent for them), JSON and shell scripts.
// Every one of them is plain text.
const QList<ContentType> &codeTypes()
{
    // Built by the first call and shared by later ones; C++ makes the initialisation of a local
    // static safe when several threads arrive at once.
    static const QList<ContentType> types = [] {
        QList<ContentType> made;
        for (const char *name : {"application/json",
                                 "application/x-shellscript",
                                 "application/javascript",
                                 "application/sql",
                                 "application/x-perl",
                                 "application/x-php",
                                 "application/x-ruby",
                                 "application/x-awk",
                                 "text/x-csrc",
                                 "text/x-chdr",
                                 "text/x-c++src",
                                 "text/x-c++hdr",
                                 "text/x-objcsrc",
                                 "text/x-objc++src",
                                 "text/x-csharp",
                                 "text/x-java",
                                 "text/x-kotlin",
                                 "text/x-scala",
                                 "text/x-groovy",
                                 "text/x-gradle",
                                 "text/x-python",
                                 "text/x-python3",
                                 "text/x-go",
                                 "text/rust",
                                 "text/x-dart",
                                 "text/x-lua",
                                 "text/tcl",
                                 "text/x-haskell",
                                 "text/x-ocaml",
                                 "text/x-erlang",
                                 "text/x-elixir",
                                 "text/x-crystal",
                                 "text/x-dsrc",
                                 "text/x-vala",
                                 "text/x-pascal",
                                 "text/x-fortran",
                                 "text/x-adasrc",
                                 "text/x-common-lisp",
                                 "text/x-scheme",
                                 "text/x-emacs-lisp",
                                 "text/x-matlab",
                                 "text/x-makefile",
                                 "text/x-cmake",
                                 "text/x-meson",
                                 "text/x-qml",
                                 "text/x-opencl-src",
                                 "text/x-verilog",
                                 "text/x-vhdl"})
            made.append(ContentType(QString::fromLatin1(name)));
        return made;
    }();
    return types;
}

// Since the listed kinds are plain text, the first test spares other files the walk through the
// list.
bool isCode(const ContentType &type)
{
    const QList<ContentType> &kinds = codeTypes();
    return type.conforms(ContentType::plainText()) &&
           std::any_of(kinds.cbegin(), kinds.cend(), [&type](const ContentType &kind) { return type.conforms(kind); });
}

// A file without a known type is no image, so fallback() makes it a document unless its format
// says otherwise.
bool isImage(const FileFacts &facts)
{
    return facts.type && facts.type->conforms(ContentType::image());
}

FileCategory fallback(const FileFacts &facts, bool paper)
{
    // The format wins over the paper flag: a spreadsheet stays a spreadsheet whatever `paper`
    // says.
    if (const auto kind = formatKind(facts))
        return *kind;
    if (paper || !isImage(facts))
        return FileCategory::document;
    static const QSet<QString> cameraFormats{u"jpg"_s, u"jpeg"_s, u"heic"_s, u"heif"_s, u"dng"_s,
                                             u"raw"_s, u"cr2"_s,  u"cr3"_s,  u"nef"_s,  u"arw"_s};
    // Only images that show no paper get here: a "JPG" is a photo, a "png" a graphic.
    return cameraFormats.contains(facts.fileExtension.toLower()) ? FileCategory::photo : FileCategory::graphic;
}

} // namespace

// The order of the tests settles files that fit several: a screen capture whose type is a movie is
// a video, because that test precedes the screenshot flag.
std::optional<FileCategory> fixedCategory(const FileFacts &facts)
{
    static const QSet<QString> installers{u"dmg"_s, u"pkg"_s, u"mpkg"_s,     u"exe"_s,
                                          u"msi"_s, u"deb"_s, u"appimage"_s, u"rpm"_s};
    static const QSet<QString> archives{u"zip"_s, u"rar"_s, u"7z"_s, u"tar"_s, u"gz"_s,
                                        u"tgz"_s, u"bz2"_s, u"xz"_s, u"zst"_s};
    static const QSet<QString> books{u"epub"_s, u"mobi"_s, u"azw"_s, u"azw3"_s, u"ibooks"_s};

    const QString extension = facts.fileExtension.toLower();
    // A ".ts" file is TypeScript unless its bytes are a video's transport stream.
    if (codeExtensions().contains(extension) && !(extension == "ts"_L1 && isTransportStream(facts.url)))
        return FileCategory::code;
    // A ".ts" file that passed the transport-stream test ends here if its type is a movie;
    // otherwise it goes on down the chain.
    if (facts.type && facts.type->conforms(ContentType::movie()))
        return FileCategory::video;
    if (facts.isScreenshot)
        return FileCategory::screenshot;
    // The three extension tables need no type, so they also settle files whose type is unknown.
    if (installers.contains(extension))
        return FileCategory::installer;
    if (archives.contains(extension))
        return FileCategory::archive;
    if (books.contains(extension))
        return FileCategory::ebook;
    // Stands before the missing-type test, so that a format with a reader goes to its content even
    // when the type is unknown.
    if (ReaderTable::forExtension(extension))
        return std::nullopt;
    if (!facts.type)
        return FileCategory::other;
    if (facts.type->conforms(ContentType::audio()))
        return FileCategory::audio;
    // Must precede the reader's test: source code is plain text too, and a type the reader accepts
    // would be left to the content.
    if (isCode(*facts.type))
        return FileCategory::code;
    if (ContentReader::canRead(facts.type))
        return std::nullopt;
    return FileCategory::other;
}

bool isTransportStream(const FileUrl &url)
{
    // The fewest bytes that reach the third sync byte, at offset 376.
    constexpr qsizetype wanted = 2 * packetSize + 1;
    QFile file(url.path());
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(logUnderstanding) << "Transport-stream test of" << url.path()
                                    << "took it for source code: it can't be opened:" << file.errorString();
        return false;
    }
    const QByteArray start = file.read(wanted);
    // A small source file is an ordinary case and gives false silently; only a failed read is
    // logged. The at() calls below rely on this length check.
    if (start.size() < wanted) {
        if (file.error() != QFileDevice::NoError)
            qCWarning(logUnderstanding) << "Transport-stream test of" << url.path()
                                        << "took it for source code: it can't be read:" << file.errorString();
        return false;
    }
    // 0x47 is also the letter "G", with which a source text may open; asking for it at three
    // packet starts makes a chance match unlikely.
    return start.at(0) == 0x47 && start.at(packetSize) == 0x47 && start.at(2 * packetSize) == 0x47;
}

// Goes by the extension alone; the file's type is not consulted.
std::optional<FileCategory> formatKind(const FileFacts &facts)
{
    const QString extension = facts.fileExtension.toLower();
    if (Formats::spreadsheets().contains(extension))
        return FileCategory::spreadsheet;
    if (Formats::presentations().contains(extension))
        return FileCategory::presentation;
    if (extension == "pkpass"_L1)
        return FileCategory::ticket;
    return std::nullopt;
}

// With no content to show a paper page, an image ends as photo or graphic here, never as document.
FileCategory fallbackCategory(const FileFacts &facts)
{
    return fallback(facts, false);
}

FileCategory fallbackCategory(const FileFacts &facts, const FileContent &content)
{
    // An absent paper flag counts as no paper.
    return fallback(facts, content.paper.value_or(false));
}

// A category added to the enum later gets false through the default, with no compiler warning
// about a missing case.
bool namedFromContent(FileCategory category)
{
    switch (category) {
    case FileCategory::screenshot:
    case FileCategory::ebook:
    case FileCategory::archive:
    case FileCategory::audio:
    case FileCategory::video:
        return true;
    default:
        return false;
    }
}

} // namespace pellam::Classifier
