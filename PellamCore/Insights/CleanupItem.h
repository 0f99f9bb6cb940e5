// One clean-up suggestion: a file the user may no longer need, why, and the sentence that says so.
#pragma once

#include "Foundation/FileUrl.h"

#include <QHashFunctions>
#include <QString>

#include <variant>

namespace pellam {

// Why a file is suggested. The cases keep this order (installed, untouched, large, alike); a reason's hash combines
// its position in it with its value.
struct CleanupReason
{
    // An installer whose application is installed; the application's shown name.
    struct Installed
    {
        QString app;
        friend bool operator==(const Installed &, const Installed &) = default;
    };
    // Whole days since the file was last changed, opened or added, whichever is latest.
    struct Untouched
    {
        int days = 0;
        friend bool operator==(const Untouched &, const Untouched &) = default;
    };
    // At least Cleanup::largeBytes bytes.
    struct Large
    {
        friend bool operator==(const Large &, const Large &) = default;
    };
    // Nearly the same as a better shot; that shot's file name.
    struct Alike
    {
        QString best;
        friend bool operator==(const Alike &, const Alike &) = default;
    };

    std::variant<Installed, Untouched, Large, Alike> value;

    // Where the reason goes when suggestions are sorted: installed 0, large 1, untouched 2, alike 3.
    int rank() const;

    friend bool operator==(const CleanupReason &, const CleanupReason &) = default;
};

// A plain value, any thread. `size` is what the file system reports (0 for a folder and for items made from similar
// photos). The url is the item's identity; equality and hashing cover all three fields.
struct CleanupItem
{
    FileUrl url;
    CleanupReason reason;
    qint64 size = 0;

    const FileUrl &id() const { return url; }
    // One sentence saying why, such as "Not opened in 3 months". Never fails.
    QString explanation() const;

    friend bool operator==(const CleanupItem &, const CleanupItem &) = default;
};

size_t qHash(const CleanupReason &reason, size_t seed = 0) noexcept;
size_t qHash(const CleanupItem &item, size_t seed = 0) noexcept;

} // namespace pellam
