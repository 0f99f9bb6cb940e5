// A group of pictures that form one event or one trip, and the name of the folder that gathers them.
#pragma once

#include "Foundation/FileUrl.h"
#include "Occasions/OccasionKind.h"
#include "Records/PellamSettings.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace pellam {

// A plain value, copied between threads freely; held in memory only.
struct Occasion
{
    OccasionKind kind = OccasionKind::trip;
    QString name;           // the kind's title or a trip name; later maybe a calendar or model name
    QDateTime start;        // earliest capture date of the pictures that formed it
    QDateTime end;          // latest capture date
    QList<FileUrl> members; // in capture order

    // The folder name: the name and its dates ("Birthday 2023-07-14", "2023-07-12 to 19 Beach trip",
    // "Trip 2023-07-28 to 2023-08-03"), the date where `position` says, days read in the current time zone, made
    // safe as a file name. Pure; reads only the current time zone.
    QString folderName(PellamSettings::DatePosition position = PellamSettings::DatePosition::end) const;

    friend bool operator==(const Occasion &, const Occasion &) = default;
};

size_t qHash(const Occasion &occasion, size_t seed = 0) noexcept;

} // namespace pellam
