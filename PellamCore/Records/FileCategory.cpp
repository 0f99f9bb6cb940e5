// The category table: one row per kind, in declaration order.
#include "Records/FileCategory.h"

namespace pellam {
namespace {

// Holds the fixed facts about each kind of file in one constant table and answers every per-kind
// question by reading a row. A category's numeric value is its row index, so the methods do no
// searching and keep no changing state. Null and empty strings in a row carry different meanings,
// which the accessors turn into derived plurals or an absent folder. The list of teachable kinds
// is kept apart from the table and has to be maintained by hand.
struct CategoryRow
{
    const char *raw;
    const char *label;
    const char *plural; // nullptr: the label with "s"; empty: the label unchanged
    const char *folder; // nullptr: no default folder
    bool datedByCreation;
    bool carriesAmount;
};

// Rows must stand in the order of the enumerators, as nothing checks a row's raw name against its
// index. A row too many fails to compile, but a row too few leaves a last row of null pointers.
constexpr std::array<CategoryRow, FileCategory::count> categoryRows{{
    {"invoice", "Invoice", nullptr, "Finance", false, true},
    {"receipt", "Receipt", nullptr, "Finance", false, true},
    {"bankStatement", "Bank statement", nullptr, "Finance", false, false},
    {"taxDocument", "Tax document", nullptr, "Finance", false, false},
    {"contract", "Contract", nullptr, "Documents", false, false},
    {"idDocument", "ID document", nullptr, "Personal", false, false},
    {"ticket", "Ticket or booking", "Tickets and bookings", "Travel", false, false},
    {"resume", "Résumé", nullptr, "Documents", false, false},
    {"studyMaterial", "Study material", "", "Documents", false, false},
    {"document", "Document", nullptr, "Documents", false, false},
    {"screenshot", "Screenshot", nullptr, "Screenshots", true, false},
    {"photo", "Photo", nullptr, "Images", true, false},
    {"graphic", "Graphic", nullptr, "Images", true, false},
    {"spreadsheet", "Spreadsheet", nullptr, "Documents", false, false},
    {"presentation", "Presentation", nullptr, "Documents", false, false},
    {"ebook", "Book", nullptr, "Books", false, false},
    {"installer", "Installer", nullptr, "Installers", false, false},
    {"archive", "Archive", nullptr, "Archives", false, false},
    {"audio", "Audio", "", "Audio", true, false},
    {"video", "Video", nullptr, "Video", true, false},
    {"code", "Code", "", "Code", false, false},
    {"other", "Other", "", nullptr, false, false},
}};

const CategoryRow &rowOf(FileCategory category)
{
    // The index isn't range-checked; it relies on the category holding one of the declared values.
    return categoryRows[FileCategory::Value(category)];
}

} // namespace

// Points at a string literal, so the result stays valid for the whole run and must not be freed.
const char *FileCategory::rawName(Value value)
{
    return categoryRows[value].raw;
}

QString FileCategory::label() const
{
    // Decoded as UTF-8 because "Résumé" has letters outside ASCII.
    return QString::fromUtf8(rowOf(*this).label);
}

QString FileCategory::plural() const
{
    const CategoryRow &row = rowOf(*this);
    // Null must be tested before the first character is read. "Invoice" has null and gives
    // "Invoices"; "Audio" has an empty string and stays "Audio"; the ticket row spells out
    // "Tickets and bookings".
    if (!row.plural)
        return label() + u's';
    if (*row.plural == '\0')
        return label();
    return QString::fromUtf8(row.plural);
}

std::optional<QString> FileCategory::folderName() const
{
    const char *folder = rowOf(*this).folder;
    if (!folder)
        return std::nullopt;
    // Latin-1 is enough while the folder names in the table are plain ASCII.
    return QString::fromLatin1(folder);
}

bool FileCategory::datedByCreation() const
{
    return rowOf(*this).datedByCreation;
}

bool FileCategory::carriesAmount() const
{
    return rowOf(*this).carriesAmount;
}

const std::array<FileCategory, 12> &FileCategory::teachable()
{
    // Follows the declaration order but leaves out `screenshot` between `document` and `photo`.
    // The array size is part of the return type, so adding a kind means changing the header too.
    static constexpr std::array<FileCategory, 12> kinds{invoice,       receipt,    bankStatement, taxDocument,
                                                        contract,      idDocument, ticket,        resume,
                                                        studyMaterial, document,   photo,         graphic};
    return kinds;
}

} // namespace pellam
