// The practice folder's files, drawn and written off the main thread.
#include "Model/PracticeFiles.h"

#include "Look/AppLogging.h"

#include "Async/Async.h"
#include "Platform/ExtendedAttributes.h"
#include "Platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

namespace pellam::PracticeFiles {

namespace {

using namespace Qt::Literals::StringLiterals;

// US Letter in points; a PDF is drawn at 72 units per inch, one unit a point.
constexpr QSizeF letter(612, 792);
// At this size the heading is 19.5 points, so the lines start at 70, 101.2 and 122 units from the
// top.
constexpr qreal pdfFont = 13;
// The heading is 33 pixels high. The lease is drawn at 1224 by 1584 pixels and shown on a page of
// 612 by 792 points, so its 22-pixel text appears as 11 points.
constexpr qreal pictureFont = 22;
// QImage's own default: 72 dots per inch, so a picture's font points are pixels.
constexpr int dotsPerMeter = 2835;

// The first line of each list is drawn as the bold heading. Keep the figures consistent when
// changing them: 31.40 and 11.72 make the total of 43.12.
const QStringList invoiceLines{u"Amazon Web Services"_s,
                               u"INVOICE"_s,
                               u"Invoice number: 4411-2290"_s,
                               u"Invoice date: October 2, 2026"_s,
                               u"Bill to: You"_s,
                               u"Billing period: Sep 1 - Sep 30, 2026"_s,
                               u"Amazon EC2 ............ $31.40"_s,
                               u"Amazon S3 ............. $11.72"_s,
                               u"Total due: $43.12"_s};
// These lines reach the file only as pixels, so reading them there takes text recognition.
const QStringList leaseLines{u"Residential Lease Agreement"_s,
                             u"This lease is made on March 1, 2026 between"_s,
                             u"Greenview Apartments LLC (Landlord) and the Tenant"_s,
                             u"Property: 22 Oak Street, Apt 4B"_s,
                             u"Monthly rent: $1,850.00"_s,
                             u"Term: 12 months"_s};
const QStringList checkoutLines{u"Checkout"_s, u"Payment failed"_s, u"Your card was declined. Try a different card."_s,
                                u"Order total $89.00"_s};
const QStringList coffeeLines{
    u"Blue Bottle Coffee"_s, u"Order #2231"_s, u"Oct 18, 2026  9:12 AM"_s,   u"Latte  $5.50"_s,
    u"Croissant  $4.25"_s,   u"Total $9.75"_s, u"Thank you for your order"_s};
// Written to the file as these exact bytes, unlike the lists, which are drawn.
const QByteArray notes = "Team sync notes\nDate: 2026-10-14\nAttendees: Oona, Teo and you\n"
                         "- Ship onboarding v2 by Nov 1\n- Fix the export bug\n";
const QStringList reportLines{u"Quarterly report"_s, u"Q3 2026 results"_s, u"Revenue grew 12%"_s};
const QStringList boardingLines{u"Boarding Pass"_s, u"Air India  AI 302"_s, u"Passenger: You"_s,
                                u"From: Mumbai (BOM)  To: Tokyo (NRT)"_s, u"Date: 12 Nov 2026   Gate 21   Seat 14A"_s};
// Used only by the later arrival, not when the folder is first made.
const QStringList receiptLines{u"Uber"_s,
                               u"Thanks for riding"_s,
                               u"Trip on November 14, 2026"_s,
                               u"Pickup: Bandra West  Drop-off: Lower Parel"_s,
                               u"Fare ............ \u20B9412.00"_s,
                               u"Total \u20B9412.00"_s,
                               u"Paid by card"_s};
// Where the invoice was downloaded from: the provider's billing console.
const QByteArray invoiceOrigin = "https://console.aws.amazon.com/billing/";

// Call this straight after the failing system call, since any call in between may overwrite errno.
[[noreturn]] void failWithErrno()
{
    throw Failed(QString::fromLocal8Bit(std::strerror(errno)));
}

// What lies at `path`, not following a symbolic link there.
enum class Entry { none, folder, file, other };

Entry entryAt(const QString &path)
{
    struct stat status
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0) {
        // Only a missing entry counts as a free path. Any other error, such as a parent that may
        // not be searched, is thrown, so an unknown state is never taken for an empty place.
        if (errno == ENOENT)
            return Entry::none;
        failWithErrno();
    }
    // As lstat describes a link itself, a link to a folder comes out as `other` and is refused
    // like any foreign entry.
    return S_ISDIR(status.st_mode) ? Entry::folder : S_ISREG(status.st_mode) ? Entry::file : Entry::other;
}

// A real folder (no symbolic link) holding the marker as a file.
bool isOurs(const FileUrl &folder)
{
    return entryAt(folder.path()) == Entry::folder &&
           entryAt(folder.appending(QString::fromLatin1(marker)).path()) == Entry::file;
}

// The lines top to bottom on white, in black: the first bold at 1.5 times the size, the rest regular, each 1.6 times
// its own size below the one before, starting 70 units down and 60 in.
void draw(QPainter &painter, const QStringList &lines, QSizeF size, qreal fontSize)
{
    // A new QImage holds uninitialised pixels, so the whole area must be painted before any text.
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    painter.setPen(Qt::black);
    qreal top = 70;
    for (qsizetype index = 0; index < lines.size(); ++index) {
        QFont font(u"Sans Serif"_s);
        font.setStyleHint(QFont::SansSerif);
        font.setBold(index == 0);
        font.setPointSizeF(index == 0 ? fontSize * 1.5 : fontSize);
        painter.setFont(font);
        // drawText takes the baseline, while `top` is the line's upper edge, hence the added
        // ascent. The metrics are taken for the painter's own device so that they match its
        // resolution.
        painter.drawText(QPointF(60, top + QFontMetricsF(font, painter.device()).ascent()), lines[index]);
        top += 1.6 * font.pointSizeF();
    }
}

// Writes `file` atomically with what `write` puts in the device; its own description when that fails.
void save(const FileUrl &file, const std::function<bool(QIODevice &)> &write)
{
    // QSaveFile writes to a temporary file and renames it on commit, so a failure leaves whatever
    // was at the path before.
    QSaveFile out(file.path());
    if (!out.open(QIODevice::WriteOnly))
        throw Failed(out.errorString());
    if (!write(out)) {
        out.cancelWriting();
        // A writer can report failure without the device having an error, as when an image can't
        // be encoded; the general wording covers that case.
        throw Failed(out.error() != QFileDevice::NoError ? out.errorString() : u"The file couldn't be drawn."_s);
    }
    // Buffered data and the rename are settled only here, so a full disk may first show at this
    // point.
    if (!out.commit())
        throw Failed(out.errorString());
}

// One Letter page painted by `paint`.
bool writePage(QIODevice &device, const std::function<void(QPainter &)> &paint)
{
    QPdfWriter writer(&device);
    writer.setPageSize(QPageSize(letter, QPageSize::Point, QString(), QPageSize::ExactMatch));
    // This makes one unit a point. At the writer's much finer default resolution, the same
    // coordinates would crowd into a corner of the page.
    writer.setResolution(72);
    // Without margins the origin is the corner of the sheet, and a scan can cover all of it.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(u"Quillory"_s);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    paint(painter);
    // Ending the painter completes the PDF, so its result decides whether the file is kept.
    return painter.end();
}

// One page of the lines as real text.
bool writePdf(QIODevice &device, const QStringList &lines)
{
    return writePage(device, [&](QPainter &painter) { draw(painter, lines, letter, pdfFont); });
}

QImage picture(const QStringList &lines, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage whose memory can't be allocated is null rather than throwing.
    if (image.isNull())
        throw Failed(u"There wasn't enough memory to draw the practice files."_s);
    // The density must be set before the painter opens, because font points are turned into pixels
    // through it.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    draw(painter, lines, size, pictureFont);
    return image;
}

// A scanner's PDF: the picture filling the page, with no text layer.
bool writeScan(QIODevice &device, const QImage &scan)
{
    // The picture is stretched to the page, so its sides should keep the page's proportions; 1224
    // by 1584 is exactly twice 612 by 792.
    return writePage(device, [&](QPainter &painter) { painter.drawImage(QRectF(QPointF(0, 0), letter), scan); });
}

// Fills the file with one repeated byte, so only its name and size resemble the real thing. A
// short write counts as a failure.
void writeBytes(const FileUrl &file, char value, qsizetype count)
{
    save(file, [&](QIODevice &device) { return device.write(QByteArray(count, value)) == count; });
}

// The marked folder goes to the Trash (or is deleted), whatever the user left in it.
void removeOld(const FileUrl &folder, bool deleteOld)
{
    if (!deleteOld) {
        // Rethrown as `Failed`, so that both ways of removing the folder report trouble alike.
        try {
            Trash::move(folder);
        } catch (const std::exception &error) {
            throw Failed(QString::fromStdString(error.what()));
        }
        return;
    }
    // A failure here may come after some of the contents are already gone.
    if (!QDir(folder.path()).removeRecursively())
        throw Failed(u"The old practice folder couldn't be deleted."_s);
}

// Every entry but the marker dated `when` (access and modification); a date that can't be set stays as written.
void backdate(const FileUrl &folder, const QDateTime &when)
{
    const qint64 milliseconds = when.toMSecsSinceEpoch();
    // Whole seconds and the rest in nanoseconds: 1500 milliseconds become 1 second and 500000000
    // nanoseconds.
    const timespec time{.tv_sec = milliseconds / 1000, .tv_nsec = (milliseconds % 1000) * 1000000};
    const timespec times[2] = {time, time};
    const QStringList names = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        if (name == QLatin1StringView(marker))
            continue;
        const QByteArray path = QFile::encodeName(folder.appending(name).path());
        // A symbolic link is dated itself, not the file it points to. A failure is only logged,
        // and the loop goes on to the next entry.
        if (::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW) != 0)
            qCInfo(logModel) << "The practice file" << name << "keeps its dates:" << std::strerror(errno);
    }
}

void write(const FileUrl &folder, bool deleteOld)
{
    switch (entryAt(folder.path())) {
    case Entry::none:
        break;
    case Entry::folder:
        // A folder without the marker belongs to the user, so it is refused before anything has
        // been changed.
        if (!isOurs(folder))
            throw InTheWay();
        removeOld(folder, deleteOld);
        break;
    case Entry::file:
    case Entry::other:
        throw InTheWay();
    }
    if (!QDir().mkpath(folder.parent().path()))
        throw Failed(u"The folder above the practice folder couldn't be made."_s);
    // Unlike mkpath, mkdir fails when the entry already exists, so success proves that this call
    // made the folder and that the files below go into an empty one.
    if (::mkdir(QFile::encodeName(folder.path()).constData(), 0755) != 0) {
        // Made by someone else since the look above.
        if (errno == EEXIST)
            throw InTheWay();
        failWithErrno();
    }
    // The marker comes before the other files: if a later step fails, the half-filled folder is
    // still recognised, and the next attempt or removal can clear it.
    save(folder.appending(QString::fromLatin1(marker)), [](QIODevice &) { return true; });

    const auto in = [&](const char16_t *name) { return folder.appending(QString::fromUtf16(name)); };
    const FileUrl invoice = in(u"invoice (3).pdf");
    save(invoice, [](QIODevice &device) { return writePdf(device, invoiceLines); });
    if (!xattr::set(invoice, "user.xdg.origin.url", invoiceOrigin))
        qCInfo(logModel) << "The practice invoice has no download address:" << std::strerror(errno);
    // Copied rather than drawn again to make the two identical byte for byte; a PDF records when
    // it was created, so a second drawing could differ.
    if (!QFile::copy(invoice.path(), in(u"invoice (4).pdf").path()))
        throw Failed(u"The invoice couldn't be copied."_s);
    const QImage lease = picture(leaseLines, {1224, 1584});
    save(in(u"scan0001.pdf"), [&](QIODevice &device) { return writeScan(device, lease); });
    const QImage checkout = picture(checkoutLines, {1400, 900});
    save(in(u"Screenshot 2026-10-21 at 4.32.11 PM.png"),
         [&](QIODevice &device) { return checkout.save(&device, "PNG"); });
    const QImage coffee = picture(coffeeLines, {900, 1200});
    save(in(u"IMG_2834.jpg"), [&](QIODevice &device) { return coffee.save(&device, "JPEG"); });
    save(in(u"untitled.txt"), [](QIODevice &device) { return device.write(notes) == notes.size(); });
    save(in(u"Quarterly report Q3 2026.pdf"), [](QIODevice &device) { return writePdf(device, reportLines); });
    save(in(u"document.pdf"), [](QIODevice &device) { return writePdf(device, boardingLines); });
    writeBytes(in(u"Figma-125.2.dmg"), 1, 4096);
    writeBytes(in(u"a8f3e2b1c4d5e6f7a9b0.zip"), 2, 3072);

    // This must stay last, since writing a file sets its modification time to now. A folder
    // finished at 12:01:00 has files dated 12:00:00.
    backdate(folder, QDateTime::currentDateTimeUtc().addSecs(-60));
}

void writeArrival(const FileUrl &folder)
{
    // The user may have removed or replaced the folder since it was made; nothing is written
    // unless the marker is still there.
    if (!isOurs(folder))
        throw InTheWay();
    const FileUrl receipt = folder.appending(u"receipt_8841.pdf"_s);
    // A link there would carry the write out of the folder.
    if (const Entry there = entryAt(receipt.path()); there != Entry::none && there != Entry::file)
        throw InTheWay();
    // A receipt left by an earlier call is replaced. It isn't backdated, so it keeps the time of
    // writing.
    save(receipt, [](QIODevice &device) { return writePdf(device, receiptLines); });
}

} // namespace

FileUrl folder(const Profile &profile)
{
    // A test profile keeps its folder beside its own search index, away from the user's home.
    if (profile.isTest)
        return profile.searchIndex.parent().appending(u"Practice"_s);
    return FileUrl::fromPath(QDir::homePath()).appending(u"Quillory Practice"_s);
}

bool remove(const FileUrl &folder, bool deleteIt)
{
    try {
        // A missing folder and one without the marker both give false and are left alone. The
        // check is inside the try because looking at the path can throw too.
        if (!isOurs(folder))
            return false;
        removeOld(folder, deleteIt);
        return true;
    } catch (const std::exception &error) {
        qCInfo(logModel) << "The practice folder stays:" << error.what();
        return false;
    }
}

QCoro::Task<> make(FileUrl folder, bool deleteOld)
{
    // The task holds its own copies of the arguments, as it runs on another thread.
    co_await onPool([folder, deleteOld] { write(folder, deleteOld); });
}

QCoro::Task<> arrival(FileUrl folder)
{
    co_await onPool([folder] { writeArrival(folder); });
}

} // namespace pellam::PracticeFiles
