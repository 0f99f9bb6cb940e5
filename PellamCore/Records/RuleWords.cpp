// The rule reader's word tables.
#include "Records/RuleWords.h"

#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

namespace pellam::RuleReader {
namespace {

// Holds the fixed tables in which the words of a sentence are looked up: words for kinds, words
// for extensions, and words to pass over. The kinds are written as groups of words sharing one set
// and are spread out, on the first call, into an entry per word; the other tables are listed
// directly. The functions return references to local statics, so callers share one copy. Lookup is
// exact, so plurals need entries of their own and a word must be lowered before it is looked up.
struct KindGroup
{
    // An initializer_list doesn't own its elements, so a group is for use inside the lambda that
    // builds the table, not for keeping.
    std::initializer_list<const char16_t *> words;
    std::initializer_list<FileCategory::Value> kinds;
};

} // namespace

const QHash<QString, QSet<FileCategory>> &kindWords()
{
    static const QHash<QString, QSet<FileCategory>> table = [] {
        using C = FileCategory;
        // A word may stand for several kinds, and Rule::fits() is content with one of them:
        // "pictures" gives photo and graphic, so a file of either kind fits.
        const std::initializer_list<KindGroup> groups = {
            {{u"receipt", u"receipts", u"invoice", u"invoices", u"bill", u"bills"}, {C::receipt, C::invoice}},
            {{u"statement", u"statements"}, {C::bankStatement}},
            {{u"tax", u"taxes"}, {C::taxDocument}},
            {{u"contract", u"contracts", u"agreement", u"agreements", u"lease", u"leases"}, {C::contract}},
            {{u"passport", u"passports", u"id", u"ids"}, {C::idDocument}},
            {{u"ticket", u"tickets", u"boarding"}, {C::ticket}},
            {{u"resume", u"resumes", u"cv", u"cvs"}, {C::resume}},
            {{u"notes", u"assignment", u"assignments", u"lecture", u"lectures"}, {C::studyMaterial}},
            {{u"spreadsheet", u"spreadsheets"}, {C::spreadsheet}},
            {{u"presentation", u"presentations", u"slides", u"deck", u"decks"}, {C::presentation}},
            {{u"screenshot", u"screenshots"}, {C::screenshot}},
            {{u"photo", u"photos", u"picture", u"pictures", u"image", u"images"}, {C::photo, C::graphic}},
            {{u"book", u"books", u"ebook", u"ebooks"}, {C::ebook}},
            {{u"installer", u"installers", u"app", u"apps"}, {C::installer}},
            {{u"archive", u"archives"}, {C::archive}},
            {{u"audio", u"recording", u"recordings", u"song", u"songs", u"music", u"voice", u"memo", u"memos"},
             {C::audio}},
            {{u"video", u"videos", u"movie", u"movies", u"clip", u"clips"}, {C::video}},
            {{u"code"}, {C::code}},
            {{u"document", u"documents", u"doc", u"docs"}, {C::document}},
        };
        QHash<QString, QSet<FileCategory>> words;
        for (const KindGroup &group : groups) {
            QSet<FileCategory> kinds;
            for (const FileCategory::Value kind : group.kinds)
                kinds.insert(kind);
            // Inserting replaces an earlier entry, so a word listed in two groups would keep just
            // the later group's kinds. A word with two meanings belongs in one group with both
            // kinds.
            for (const char16_t *word : group.words)
                words.insert(QString::fromUtf16(word), kinds);
        }
        return words;
    }();
    return table;
}

const QHash<QString, QString> &extensionWords()
{
    // The values go without a dot and in lower case, the form Rule::extensions asks for. Singular
    // and plural lead to one extension ("zip" and "zips" to "zip"), while "jpg" and "jpeg" stay
    // two different ones.
    static const QHash<QString, QString> table = {
        {u"pdf"_s, u"pdf"_s},   {u"pdfs"_s, u"pdf"_s},  {u"dmg"_s, u"dmg"_s},   {u"dmgs"_s, u"dmg"_s},
        {u"pkg"_s, u"pkg"_s},   {u"zip"_s, u"zip"_s},   {u"zips"_s, u"zip"_s},  {u"png"_s, u"png"_s},
        {u"pngs"_s, u"png"_s},  {u"jpg"_s, u"jpg"_s},   {u"jpgs"_s, u"jpg"_s},  {u"jpeg"_s, u"jpeg"_s},
        {u"heic"_s, u"heic"_s}, {u"mov"_s, u"mov"_s},   {u"mp4"_s, u"mp4"_s},   {u"mp3"_s, u"mp3"_s},
        {u"csv"_s, u"csv"_s},   {u"docx"_s, u"docx"_s}, {u"xlsx"_s, u"xlsx"_s}, {u"pptx"_s, u"pptx"_s},
        {u"txt"_s, u"txt"_s},
    };
    return table;
}

const QSet<QString> &ignored()
{
    // None of these words is a key in the other two tables, so the order in which the tables are
    // asked doesn't change what a word means. A word added here should keep that true.
    static const QSet<QString> words = {
        u"all"_s, u"any"_s, u"every"_s, u"my"_s,    u"the"_s,    u"a"_s,    u"an"_s,   u"of"_s,
        u"on"_s,  u"in"_s,  u"from"_s,  u"files"_s, u"file"_s,   u"with"_s, u"that"_s, u"which"_s,
        u"are"_s, u"is"_s,  u"and"_s,   u"or"_s,    u"folder"_s, u"me"_s,
    };
    return words;
}

} // namespace pellam::RuleReader
