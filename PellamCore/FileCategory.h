// The 22 kinds of file the engine knows, with their names, folders and naming flags.
#pragma once

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

namespace pellam {

class FileCategory
{
public:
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
    static constexpr int count = 22;

    constexpr FileCategory(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static const std::array<FileCategory, count> &allCases();
    // Exact, case-sensitive match against the raw values; anything else gives nothing.
    static std::optional<FileCategory> fromRawValue(QStringView raw);

    QString rawValue() const;
    QString label() const;
    QString plural() const;
    // Absent for `other`: such files have no default folder.
    std::optional<QString> folderName() const;
    // Named by when they were made rather than by a date read from their content.
    bool datedByCreation() const;
    // The name may carry a money amount.
    bool carriesAmount() const;

private:
    Value m_value;
};

inline size_t qHash(FileCategory category, size_t seed = 0) noexcept
{
    return ::qHash(static_cast<int>(FileCategory::Value(category)), seed);
}

} // namespace pellam

template <> struct std::hash<pellam::FileCategory> {
    size_t operator()(pellam::FileCategory category) const noexcept { return pellam::qHash(category); }
};
