// Journal pages drawn with QPainter on a QPdfWriter of 72 units per inch: one unit is one point, y downwards (a
// height h from the foot of the page is at 842 − h).
#include "Occasions/Journal.h"

#include "Async/Async.h"
#include "Async/Cancelled.h"
#include "Foundation/PellamError.h"
#include "Occasions/Ink.h"
#include "Occasions/KeepsakeFile.h"
#include "Occasions/KeepsakeText.h"
#include "Platform/LocalCalendar.h"

#include <QBuffer>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace pellam::Journal {
namespace {

// Turns files into a finished PDF in two stages. make() loads the stills, swapping each decoded
// image for JPEG bytes in Pictures, and then runs write() on a pool thread. write() groups the
// stills with days(), draws the cover and then the day pages, and each picture is decoded again
// only as it is drawn. The cover's choice between route and picture and its line of facts both
// rest on distance(). commit() comes after write() has returned, so an exception on the way leaves
// the working file to KeepsakeFile's destructor.
constexpr qreal pageWidth = 595;
constexpr qreal pageHeight = 842;
constexpr qreal margin = 46;
// 595 − 2 × 46 = 503 points between the margins.
constexpr qreal usable = pageWidth - 2 * margin;
// Four rows of three cards; dayPage() takes the row from the index alone and doesn't check for the
// foot of the page.
constexpr int perPage = 12;
constexpr int stillPixels = 1100;

using KeepsakeText::Style;
const Style coverMark{"HiraginoSans-W5", 8.5, Ink::muted, 1.8};
const Style coverTitle{"HiraMinProN-W6", 34, Ink::sumi};
const Style coverFacts{"HiraMinProN-W3", 13, Ink::plum};
const Style dayHeading{"HiraMinProN-W6", 22, Ink::sumi};
const Style dayDate{"HiraMinProN-W3", 12, Ink::plum};
const Style pageTitle{"HiraginoSans-W5", 8.5, Ink::muted, 1};
const Style caption{"HiraMinProN-W3", 9, Ink::muted};
const Style pageNumber{"HiraMinProN-W3", 9, Ink::muted};
const Style routeLabel{"HiraMinProN-W3", 10, Ink::plum};

// A height from the foot of the page as QPainter's y.
qreal down(qreal up)
{
    return pageHeight - up;
}

// Works on a copy, so the shared Ink constants keep their own alpha.
QColor faded(QColor colour, qreal alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

// Tests that both coordinates are present, not their values, so a latitude of 0 is a place too.
// Check this before dereferencing either one.
bool located(const Still &still)
{
    return still.latitude && still.longitude;
}

// The pictures of the stills, held JPEG-coded (a tenth of their decoded size) until their page is drawn, so that a
// journal of hundreds of photos keeps its memory small.
class Pictures
{
public:
    // Moves the picture out of `still` into the map. The key is the path, so two stills of one
    // file share an entry.
    void hold(Still &still)
    {
        QBuffer buffer(&m_coded[still.url.path()]);
        buffer.open(QIODevice::WriteOnly);
        still.image.save(&buffer, "JPEG", 92);
        // Only after the encoding: dropped earlier, there would be nothing to save.
        still.image = QImage();
    }
    // A path that was never held gives empty bytes and so a null image, which drawCovering()
    // skips.
    QImage of(const Still &still) const { return QImage::fromData(m_coded.value(still.url.path()), "JPEG"); }

private:
    QHash<QString, QByteArray> m_coded;
};

// The image filling `area` at the smallest scale that covers it, centred and clipped.
void drawCovering(QPainter &painter, const QImage &image, const QRectF &area)
{
    // A null image measures 0 × 0 and would divide by zero below.
    if (image.isNull())
        return;
    // The larger ratio covers both sides: a 400 × 200 image in a 100 × 100 area takes max(0.25,
    // 0.5) = 0.5 and is drawn 200 × 100, losing 50 at the left and right.
    const qreal scale = std::max(area.width() / image.width(), area.height() / image.height());
    const QSizeF size(image.width() * scale, image.height() * scale);
    painter.save();
    // The clip lasts until restore(); without that pair it would cut off whatever is drawn next.
    painter.setClipRect(area);
    painter.drawImage(QRectF(area.center() - QPointF(size.width() / 2, size.height() / 2), size), image);
    painter.restore();
}

// `up` is the line's lower edge: 696 fills y from 145.2 to 146.
void rule(QPainter &painter, qreal up)
{
    painter.fillRect(QRectF(margin, down(up + 0.8), usable, 0.8), faded(Ink::sumi, 0.55));
}

// Projects the located stills onto a flat map fitted into `area`, then paints rings, line and
// markers in that order, so that the markers lie on top. Needs at least one located still, or the
// bounds stay inverted; cover() asks for three.
void drawRoute(QPainter &painter, const QList<Still> &stills, const QRectF &area, const LocalCalendar &calendar)
{
    // Each bound starts at the opposite extreme, so the first located still sets all four.
    double south = 90, north = -90, west = 180, east = -180;
    for (const Still &still : stills) {
        if (!located(still))
            continue;
        south = std::min(south, *still.latitude);
        north = std::max(north, *still.latitude);
        west = std::min(west, *still.longitude);
        east = std::max(east, *still.longitude);
    }
    const double middle = (south + north) / 2;
    // A degree of longitude narrows with the cosine of the latitude: at 60° k is 0.5, and two
    // degrees across are drawn as wide as one degree up. One k, taken at the middle latitude,
    // serves the whole route.
    const double k = std::cos(radians(middle));
    // The smaller scale lets both directions fit. The floor of 0.0005 degrees keeps a route
    // running straight north or east from dividing by zero.
    const double scale =
        std::min(area.width() / std::max(k * (east - west), 0.0005), area.height() / std::max(north - south, 0.0005));
    const QPointF centre = area.center();
    // The middle of the bounds lands on the centre of the area. The factor 0.86 leaves 7% free at
    // each end: a route as wide as the 503 points spans about 432.6, with 35.2 on either side.
    const auto place = [&](const Still &still) {
        return QPointF(centre.x() + k * (*still.longitude - (west + east) / 2) * 0.86 * scale,
                       centre.y() - (*still.latitude - middle) * 0.86 * scale);
    };
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(faded(Ink::rose, 0.12), 0.6));
    // The shares are radii, so the largest ring is 0.96 of the shorter side across and stays
    // inside the area.
    const qreal shorter = std::min(area.width(), area.height());
    for (const double share : {0.12, 0.24, 0.36, 0.48})
        painter.drawEllipse(centre, share * shorter, share * shorter);
    QPolygonF path;
    for (const Still &still : stills) {
        if (located(still))
            path << place(still);
    }
    painter.setPen(QPen(faded(Ink::sumi, 0.8), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(path);
    painter.setPen(Qt::NoPen);
    std::optional<std::optional<QDate>> shown; // the day of the last marker; none before the first
    int counted = 0;
    for (const Still &still : stills) {
        if (!located(still))
            continue;
        const QPointF at = place(still);
        const std::optional<QDate> day = still.taken ? std::optional(calendar.dayOf(*still.taken)) : std::nullopt;
        // The outer optional says whether there has been a marker yet, the inner one whether its
        // still was dated. With a single optional an undated first still would look like a repeat
        // and get a dot instead of a marker.
        if (shown && *shown == day) {
            painter.setBrush(Ink::rose);
            painter.drawEllipse(at, 2, 2);
            continue;
        }
        shown = day;
        // Counts changes of day among the located stills; a day without a located still takes no
        // number here.
        ++counted;
        painter.setBrush(Ink::vermilion);
        painter.drawEllipse(at, 4.5, 4.5);
        const QString label = QStringLiteral("Day %1").arg(counted);
        // Odd labels stand to the upper right of their marker and even ones to the lower left,
        // which keeps those of neighbouring days apart.
        if (counted % 2 == 1)
            KeepsakeText::draw(painter, label, routeLabel, {at.x() + 8, at.y() - 4});
        else
            KeepsakeText::ending(painter, label, routeLabel, at.x() - 8, at.y() + 12);
        // Drawing the label set the pen to its colour; left so, the next circles would get an
        // outline.
        painter.setPen(Qt::NoPen);
    }
}

void cover(QPainter &painter, const QString &title, const QList<Still> &stills, const Pictures &pictures, int dayCount,
           const LocalCalendar &calendar)
{
    painter.fillRect(QRectF(0, 0, pageWidth, pageHeight), Ink::paper);
    KeepsakeText::draw(painter, QStringLiteral("QUILLORY · JOURNAL"), coverMark, {margin, down(788)});
    KeepsakeText::draw(painter, title, coverTitle, {margin, down(740)});
    KeepsakeText::draw(painter, facts(stills, dayCount, calendar), coverFacts, {margin, down(712)});
    rule(painter, 696);
    const QRectF area(margin, down(86 + 580), usable, 580);
    const qsizetype places = std::ranges::count_if(stills, located);
    // Fewer than three places or less than 5 km make no route worth a map, and a picture takes its
    // place. facts() names the distance from the same 5 km.
    if (places >= 3 && distance(stills) >= 5) {
        drawRoute(painter, stills, area, calendar);
    } else {
        // `best` is dereferenced below, so `stills` must not be empty; make() throws before it
        // comes to that.
        const auto best = std::ranges::max_element(stills, std::less<>(), &Still::score);
        // max_element gives the last of equal scores; the first one is wanted.
        const auto first = std::ranges::find_if(stills, [&best](const Still &s) { return s.score == best->score; });
        drawCovering(painter, pictures.of(*first), area.adjusted(0, 58, 0, -58));
    }
    Ink::blossom(painter, {pageWidth - margin - 8, down(56)}, 9);
}

// Draws one page of a day onto the page write() has just begun. `part` counts that day's pages
// from 0, and `stills` is only this page's share, not all of `day.stills`.
void dayPage(QPainter &painter, int number, int dayCount, const Day &day, int part, const QList<Still> &stills,
             const Pictures &pictures, const QString &title, const LocalCalendar &calendar)
{
    painter.fillRect(QRectF(0, 0, pageWidth, pageHeight), Ink::paper);
    QString heading = dayCount < 2 ? QStringLiteral("The day") : QStringLiteral("Day %1").arg(number);
    if (part > 0)
        heading += QStringLiteral(", continued");
    KeepsakeText::draw(painter, heading, dayHeading, {margin, down(776)});
    if (day.date) {
        // Only the date gets written, but written() wants a time as well; noon keeps well away
        // from the neighbouring days.
        const QDateTime noon = calendar.at(*day.date).value_or(QDateTime(*day.date, QTime(12, 0)));
        KeepsakeText::draw(painter, calendar.written(noon, u"yMMMMEEEEd"), dayDate, {margin, down(756)});
    }
    KeepsakeText::ending(painter, title, pageTitle, pageWidth - margin, down(776));
    rule(painter, 744);
    // Three cards and two gaps of 14: (503 − 28) / 3 = 158.33.
    const qreal side = (usable - 28) / 3;
    for (int index = 0; index < stills.size(); ++index) {
        const int column = index % 3;
        const int row = index / 3;
        // Heights count from the foot. A row takes the card and 22 for its caption, and the added
        // 22 puts the first row's top at exactly 724. Index 4 is column 1, row 1: its bottom is
        // 724 − 2 × 180.33 + 22 = 385.33 and its left edge 46 + 172.33 = 218.33.
        const qreal bottom = 724 - (side + 22) * (row + 1) + 22;
        const QRectF card(margin + (side + 14) * column, down(bottom + side), side, side);
        // A soft shadow 1.5 points below the card, spread over four points.
        for (int spread = 4; spread >= 1; --spread)
            painter.fillRect(card.translated(0, 1.5).adjusted(-spread / 2.0, -spread / 2.0, spread / 2.0, spread / 2.0),
                             QColor(0, 0, 0, 10));
        // The opaque card hides all but the rim of the shadow, and the picture, set in by 5,
        // leaves a white frame.
        painter.fillRect(card, Qt::white);
        drawCovering(painter, pictures.of(stills[index]), card.adjusted(5, 5, -5, -5));
        if (stills[index].taken)
            KeepsakeText::draw(painter, calendar.written(*stills[index].taken, u"jmm"), caption,
                               {card.left(), down(bottom - 13)});
    }
    KeepsakeText::centred(painter, QString::number(number), pageNumber, pageWidth / 2, down(28));
}

void write(const QString &path, const QString &title, const QList<Still> &stills, const Pictures &pictures,
           const LocalCalendar &calendar, const CancelToken &cancel)
{
    // Declared before the writer and the painter, so that on an exception they are destroyed
    // first, while the device they write to still exists.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("The journal could not be written: " + file.errorString().toStdString());
    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QSizeF(pageWidth, pageHeight), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quillory"));
    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("The journal could not be written: the file could not be opened.");
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QList<Day> grouped = days(stills, calendar);
    // The cover uses the page that begin() opened. newPage() comes before each day page and not
    // after it, so no blank page is left at the end.
    cover(painter, title, stills, pictures, int(grouped.size()), calendar);
    for (int number = 1; number <= grouped.size(); ++number) {
        const Day &day = grouped[number - 1];
        // A day of 25 stills gives parts 0, 1 and 2 with 12, 12 and 1 pictures; mid() stops at the
        // end of the list.
        for (int part = 0; part * perPage < day.stills.size(); ++part) {
            // Asked once a page, so a cancelled journal still finishes the page in hand.
            if (cancel.isCancelled())
                throw Cancelled();
            writer.newPage();
            dayPage(painter, number, int(grouped.size()), day, part, day.stills.mid(part * perPage, perPage), pictures,
                    title, calendar);
        }
    }
    // A full disk shows only in the file's error once everything is flushed.
    if (!painter.end() || !file.flush() || file.error() != QFileDevice::NoError)
        throw std::runtime_error("The journal could not be written: " + file.errorString().toStdString());
    file.close();
}

} // namespace

// Compares each still with the last group only, so the order matters: a date that comes back after
// another would open a second group. Undated stills compare equal to one another and share a
// group.
QList<Day> days(const QList<Still> &stills, const LocalCalendar &calendar)
{
    QList<Day> result;
    for (const Still &still : stills) {
        const std::optional<QDate> date = still.taken ? std::optional(calendar.dayOf(*still.taken)) : std::nullopt;
        if (result.isEmpty() || result.last().date != date)
            result.append(Day{date, {}});
        result.last().stills.append(still);
    }
    return result;
}

// Sums the haversine distance between neighbouring located stills; fewer than two give 0. One
// degree along the equator has a half angle of 0.0087266 and comes to about 111.2 km.
double distance(const QList<Still> &stills)
{
    double total = 0;
    const Still *previous = nullptr;
    for (const Still &still : stills) {
        if (!located(still))
            continue;
        if (previous) {
            const double lat1 = radians(*previous->latitude), lat2 = radians(*still.latitude);
            // The squared sines make the sign and a full turn irrelevant: from 179.5° to −179.5°
            // the difference is −359°, which counts the same as 1°.
            const double h = std::pow(std::sin((lat2 - lat1) / 2), 2) +
                             std::cos(lat1) * std::cos(lat2) *
                                 std::pow(std::sin(radians(*still.longitude - *previous->longitude) / 2), 2);
            total += 12742 * std::atan2(std::sqrt(h), std::sqrt(1 - h));
        }
        // Moves on only at located stills, so one without a place is bridged rather than breaking
        // the path.
        previous = &still;
    }
    return total;
}

QString facts(const QList<Still> &stills, int days, const LocalCalendar &calendar)
{
    QStringList parts;
    std::optional<QDateTime> first, last;
    for (const Still &still : stills) {
        if (!still.taken)
            continue;
        // Earliest and latest are found by comparison, so the dates don't depend on the order of
        // the stills.
        if (!first || *still.taken < *first)
            first = still.taken;
        if (!last || *still.taken > *last)
            last = still.taken;
    }
    if (first) {
        QString dates = calendar.written(*first, u"yMMMMd");
        if (!calendar.sameDay(*first, *last))
            dates += QStringLiteral(" – ") + calendar.written(*last, u"yMMMMd");
        parts << dates;
    }
    if (days >= 2)
        parts << QStringLiteral("%1 days").arg(days);
    parts << (stills.size() == 1 ? QStringLiteral("1 picture") : QStringLiteral("%1 pictures").arg(stills.size()));
    // Tested before rounding: 4.9 km is left out, 12.6 km reads "13 km".
    if (const double km = distance(stills); km >= 5)
        parts << QStringLiteral("%1 km").arg(qint64(std::round(km)));
    return parts.join(u" · ");
}

// The files, title, output and token are taken by value and live in the coroutine's frame across
// its suspensions; the calendar is only referred to.
QCoro::Task<FileUrl> make(QList<FileUrl> files, QString title, FileUrl output, const LocalCalendar &calendar,
                          CancelToken cancel)
{
    Pictures pictures;
    // The callback packs away the last still of the list as loading goes on, so decoded images
    // don't pile up. It refers to `pictures`, which lives in this frame until the end.
    const QList<Still> stills = co_await Stills::load(files, stillPixels, false, cancel,
                                                      [&pictures](QList<Still> &held) { pictures.hold(held.last()); });
    if (stills.isEmpty())
        throw PellamError::missing(files.isEmpty() ? output : files.first());
    KeepsakeFile file(output);
    // The lambda may capture by reference because this frame stays suspended until write() has
    // finished.
    co_await onPool([&] { write(file.workingPath(), title, stills, pictures, calendar, cancel); });
    co_return file.commit();
}

} // namespace pellam::Journal
