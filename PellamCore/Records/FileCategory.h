// The 22 kinds of file the engine knows, with their names, folders and naming flags.
#pragma once

#include "Foundation/EnumCases.h"

#include <array>

namespace pellam {

struct FileCategoryCases
{
    // Declaration order is the order of allCases(); the raw value of each case is its name.
    enum Value : quint8 {
        invoice,
        receipt,
        bankStatement,
        taxDocument,
        contract,
        idDocument,
        ticket,
        resume,
        studyMaterial,
        document,
        screenshot,
        photo,
        graphic,
        spreadsheet,
        presentation,
        ebook,
        installer,
        archive,
        audio,
        video,
        code,
        other,
    };
};

class FileCategory : public EnumCases<FileCategory, FileCategoryCases, 22>
{
public:
    using EnumCases::EnumCases;
    static const char *rawName(Value value);

    QString label() const;
    QString plural() const;
    // Absent for `other`: such files have no default folder.
    std::optional<QString> folderName() const;
    // Named by when they were made rather than by a date read from their content.
    bool datedByCreation() const;
    // The name may carry a money amount.
    bool carriesAmount() const;
    // The twelve kinds a user can teach by hand, in the order they are offered.
    static const std::array<FileCategory, 12> &teachable();
};

} // namespace pellam
