// Gathers the pictures of one scan into occasions: trips away from home and events told by what the pictures show.
#pragma once

#include "Foundation/FileUrl.h"
#include "Occasions/Occasion.h"
#include "Occasions/OccasionKind.h"
#include "Records/Moment.h"

#include <QList>
#include <QTimeZone>

#include <optional>

// Pure functions on moments: they open no file, keep no state, never fail and are safe from any thread. `zone` is
// the calendar's time zone in which days of the year are read.
namespace pellam::EventFinder {

// One picture of the scan and what was read of it.
struct Picture
{
    FileUrl url;
    Moment moment;
};

// A place in degrees, north and east positive.
struct Place
{
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const Place &, const Place &) = default;
};

// Great-circle distance in kilometres on an Earth of 12742 km diameter.
double kilometres(const Place &from, const Place &to);

// The occasions of the scan, sorted by start (trips before events on equal starts), each with at least three members
// in capture order. Fewer than three dated pictures give none.
QList<Occasion> occasions(const QList<Picture> &pictures, const QTimeZone &zone = QTimeZone::systemTimeZone());

// The mean place of the fullest 0.1-degree cell, when at least 8 moments are located and that cell holds at least a
// third of them; of two equally full cells the one met first wins.
std::optional<Place> home(const QList<Moment> &moments);

// The kind the moments of one run (in capture order) prove, never trip; nothing when no kind qualifies.
std::optional<OccasionKind> kind(const QList<Moment> &moments, const QTimeZone &zone = QTimeZone::systemTimeZone());

// A trip's name from its scenery ("Beach trip"), or "Trip" when no scenery holds a quarter of the moments.
QString tripName(const QList<Moment> &moments);

} // namespace pellam::EventFinder
