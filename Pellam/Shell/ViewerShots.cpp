/*
 * Draws the viewer's states into picture files by driving a ViewerModel over made-up samples, with
 * service answers fixed in advance. take() writes the samples, loads a QML frame into a window of
 * its own and moves the model's CloserLooks from one sample to the next. Before each picture it
 * runs the event loop until the items it looks for by object name are visible, then grabs the
 * window once light and once dark. The steps build on each other, so their order matters. A
 * failure throws and leaves the pictures already saved where they are.
 */
#include "Shell/ViewerShots.h"

#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Screens/Viewer/ViewerModel.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCoroFuture>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>
#include <functional>
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ViewerShots {

namespace {

// Animations are off so that a grab doesn't catch a view halfway through a change. The Loader
// makes the overlay only while the viewer is open, and `viewer` is required, so it has to be given
// at creation.
const char *frameQml = R"(import QtQuick
import Pellam.Look
import Pellam.Screens.Viewer
Item {
    id: frame
    required property ViewerModel viewer
    property string look: "light"
    width: 1180
    height: 760
    EnvironmentValues.animationsOff: true
    EnvironmentValues.appearance: look
    StudioCanvas { id: page; anchors.fill: parent }
    Loader {
        anchors.fill: parent
        active: frame.viewer.open
        sourceComponent: ViewerOverlay { viewer: frame.viewer; beneath: page }
    }
})";

// A photo-like picture: a sky, a sun and hills.
QImage landscape()
{
    QImage image(1600, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 1000);
    sky.setColorAt(0, QColor(0x7F, 0xB8, 0xE8));
    sky.setColorAt(1, QColor(0xF4, 0xD7, 0xA8));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF6, 0xB2, 0x3C));
    painter.drawEllipse(QPoint(1150, 300), 130, 130);
    painter.setBrush(QColor(0x4E, 0x7D, 0x4A));
    // This ellipse runs from y 650 to 1450, past the picture's bottom at 1000, so only its upper
    // curve shows as a hill. The darker one is drawn later and covers it where they meet.
    painter.drawEllipse(QRect(-300, 650, 1300, 800));
    painter.setBrush(QColor(0x3B, 0x63, 0x3A));
    painter.drawEllipse(QRect(600, 720, 1400, 700));
    return image;
}

// A PDF of two pages of a letter, drawn by Qt's own writer.
QByteArray letterPdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // At 72 dots per inch one painter unit is one point, so positions and line steps are in
    // points. The last of the 34 lines sits at 140 + 33 * 18 = 734, short of A4's height of 842.
    writer.setResolution(72);
    QPainter painter(&writer);
    for (int page = 0; page < 2; ++page) {
        if (page > 0)
            writer.newPage();
        painter.setFont(QFont(u"Serif"_s, 20));
        painter.drawText(QPointF(60, 90), page == 0 ? u"Lease Agreement"_s : u"Terms"_s);
        painter.setFont(QFont(u"Serif"_s, 11));
        for (int line = 0; line < 34; ++line)
            painter.drawText(QPointF(60, 140 + line * 18),
                             u"%1. The tenant keeps the flat clean and pays the rent on the first of the month."_s.arg(
                                 page * 34 + line + 1));
    }
    // Ending the painter finishes the document into the buffer; it has to happen before the bytes
    // are given back.
    painter.end();
    return bytes;
}

// Two minutes of a soft tone as 16-bit mono WAV (little-endian, as the format is): the call the outline below tells.
QByteArray toneWav()
{
    constexpr quint32 rate = 8000;
    QByteArray samples;
    QDataStream out(&samples, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // 8000 * 120 makes 960,000 samples of two bytes each, 1,920,000 bytes in all. The peak of 3000
    // stays far inside qint16's 32,767.
    for (quint32 index = 0; index < rate * 120; ++index)
        out << qint16(3000 * std::sin(2 * M_PI * 440 * index / rate));
    QByteArray file;
    QDataStream header(&file, QIODevice::WriteOnly);
    header.setByteOrder(QDataStream::LittleEndian);
    header.writeRawData("RIFF", 4);
    // This size counts everything after its own field: 4 bytes of "WAVE", 24 of the format chunk
    // and 8 of the data chunk's head make 36, plus the samples.
    header << quint32(36 + samples.size());
    header.writeRawData("WAVEfmt ", 8);
    // The C++ type of each value sets how many bytes it takes, so the types must stay as they are.
    // In order: chunk length, PCM, one channel, samples per second, bytes per second, bytes per
    // sample, bits per sample.
    header << quint32(16) << quint16(1) << quint16(1) << rate << rate * 2 << quint16(2) << quint16(16);
    header.writeRawData("data", 4);
    header << quint32(samples.size());
    return file + samples;
}

FileUrl written(const FileUrl &folder, const QString &name, const QByteArray &bytes)
{
    const FileUrl file = folder.appending(name);
    QFile out(file.path());
    // A short write counts as a failure just as a failed open does. A file already there under
    // this name is replaced.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        throw std::runtime_error("The sample " + file.path().toStdString() + " could not be written");
    return file;
}

void waitFor(const std::function<bool()> &ready, const QString &what)
{
    const QDeadlineTimer deadline(10000);
    // The condition is tested before the deadline, so a view that is already there passes without
    // a wait. Running events in between is what lets loading and coroutines on this thread move
    // on; a plain sleep would hold them up until the deadline.
    while (!ready()) {
        if (deadline.hasExpired())
            throw std::runtime_error("The viewer did not show " + what.toStdString() + " in time");
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
}

// No text, once `gate` is done: the future is the coroutine's own, whatever becomes of the caller.
QCoro::Task<QString> nothingAfter(QFuture<void> gate)
{
    co_await gate;
    co_return QString();
}

// Searches depth first, an item before its children. A hidden match doesn't end the search, so a
// visible item of the same name further on is still found; null means none is visible.
QQuickItem *named(QQuickItem *top, const QString &name)
{
    if (top->objectName() == name && top->isVisible())
        return top;
    for (QQuickItem *child : top->childItems())
        if (QQuickItem *found = named(child, name))
            return found;
    return nullptr;
}

} // namespace

QStringList take(AppModel &model, QQmlEngine &engine, const QDir &folder)
{
    const FileUrl samples = model.profile().supportFolder();
    const FileUrl photo = written(samples, u"Lake at dusk.jpg"_s, [] {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        landscape().save(&buffer, "JPEG", 90);
        return bytes;
    }());
    const FileUrl pdf = written(samples, u"Lease Agreement.pdf"_s, letterPdf());
    const FileUrl letter =
        written(samples, u"Lettre de la banque.txt"_s,
                u"Madame, Monsieur,\n\nNous vous informons que votre carte bancaire arrive à échéance le 30 juin.\n"
                u"Une nouvelle carte vous sera envoyée par courrier dans les prochains jours.\n\n"
                u"Nous vous prions d’agréer nos salutations distinguées.\n"_s.toUtf8());
    const FileUrl call = written(samples, u"Team call.wav"_s, toneWav());

    ViewerServices services;
    // Only the .txt letter has text; the photo, the PDF and the recording give an empty string, as
    // does a file that can't be opened.
    services.text = [](FileUrl file) -> QCoro::Task<QString> {
        QFile in(file.path());
        co_return file.pathExtension() == u"txt"_s && in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll())
                                                                                   : QString();
    };
    services.language = [](const QString &) { return std::optional<QString>(u"fr"_s); };
    services.useModel = [] { return true; };
    services.modelStatus = [] { return ModelStatus::ready; };
    // As the model answers: nothing for a file with next to no words, such as a recording.
    services.summary = [](QString text, QString, QString) -> QCoro::Task<std::optional<QStringList>> {
        // An empty text falls under this limit and gets no summary, while the letter runs well
        // past 40 characters and gets the three points.
        if (text.size() <= 40)
            co_return std::nullopt;
        co_return QStringList{u"Your bank card runs out on 30 June."_s,
                              u"A new card is on its way by post in the next few days."_s,
                              u"Nothing needs doing until it arrives."_s};
    };
    services.listen = [](FileUrl, double) -> QCoro::Task<std::optional<SpeechReader::Transcript>> {
        co_return SpeechReader::Transcript{{{0, u"Welcome"_s}}, 120, true};
    };
    services.outline = [](QList<SpokenPiece>, double) -> QCoro::Task<RecordingOutline> {
        // The starts, from 0 to 96, all lie within the 120 seconds that toneWav() writes.
        co_return RecordingOutline{u"Planning the spring launch"_s,
                                   {{0, u"Welcome and the agenda"_s, u"Welcome, everyone."_s},
                                    {14.5, u"Where the budget stands after the first quarter"_s, u"The budget."_s},
                                    {47, u"Dates for the launch and who tells the shops"_s, u"Dates."_s},
                                    {96, u"Questions"_s, u"Questions."_s}}};
    };
    ViewerModel viewer(model.closerLooks(), services);

    QQmlComponent component(&engine);
    component.setData(frameQml, QUrl(u"qrc:/viewer-shots.qml"_s));
    std::unique_ptr<QObject> frame(
        component.createWithInitialProperties({{u"viewer"_s, QVariant::fromValue<QObject *>(&viewer)}}));
    auto *item = qobject_cast<QQuickItem *>(frame.get());
    if (!item)
        throw std::runtime_error("The viewer could not be made: " + component.errorString().toStdString());
    QQuickWindow window;
    // This sets the visual parent only; `frame` still owns the item.
    item->setParentItem(window.contentItem());
    window.resize(int(item->width()), int(item->height()));
    window.show();

    QStringList files;
    const auto shoot = [&](const QString &name) {
        for (const QString &look : {u"light"_s, u"dark"_s}) {
            item->setProperty("look", look);
            // Lets events posted by the change of look be handled before the window is grabbed.
            QCoreApplication::processEvents();
            const QString file = folder.filePath(u"viewer-"_s + name + u"-"_s + look + u".png"_s);
            const QImage picture = window.grabWindow();
            if (picture.isNull() || !picture.save(file))
                throw std::runtime_error("The picture " + file.toStdString() + " could not be drawn or written");
            files.append(file);
        }
    };
    const auto shown = [&](const QString &name) { return named(item, name) != nullptr; };

    CloserLooks &looks = model.closerLooks();
    // The order of this list decides what each stepPreview(1) below reaches: the PDF, then the
    // letter, then the recording.
    looks.preview(photo, {photo, pdf, letter, call});
    // The photo alone isn't enough: while `photoRing` is visible the picture would show the ring
    // too.
    waitFor([&] { return shown(u"photo"_s) && !shown(u"photoRing"_s); }, u"the photo"_s);
    shoot(u"photo"_s);
    looks.stepPreview(1);
    // The page item can be visible before its `drawn` property turns true, so both are asked for.
    // The first test also keeps the second from reading a null item.
    waitFor([&] { return shown(u"pdfPage"_s) && named(item, u"pdfPage"_s)->property("drawn").toBool(); }, u"the PDF"_s);
    shoot(u"pdf"_s);
    looks.stepPreview(1);
    waitFor([&] { return shown(u"previewText"_s); }, u"the text"_s);
    shoot(u"text-preview"_s);
    looks.stepPreview(1);
    // The player once it has read the recording's length.
    const auto playerReady = [&] {
        const QQuickItem *player = named(item, u"playerView"_s);
        return player && player->property("player").value<QObject *>()->property("duration").toLongLong() > 0;
    };
    waitFor(playerReady, u"the player"_s);
    shoot(u"player"_s);

    // The panel while its reading runs: the reading waits for the picture.
    QPromise<void> gate;
    gate.start();
    const auto reading = services.text;
    services.text = [opened = gate.future()](FileUrl) { return nothingAfter(opened); };
    looks.preview(letter);
    viewer.setInsight(true);
    waitFor([&] { return shown(u"reading"_s); }, u"the panel reading"_s);
    shoot(u"panel-reading"_s);
    // The held-back reading ends in an empty string, which is too short for points. That is why
    // the letter's own reader is put back and the panel turned off and on before the points are
    // waited for.
    gate.finish();
    services.text = reading;
    viewer.setInsight(false);
    viewer.setInsight(true);
    // The translate button is expected because services.language calls every text French.
    waitFor([&] { return shown(u"point"_s) && shown(u"translate"_s); }, u"the points"_s);
    shoot(u"panel-points"_s);
    looks.preview(call);
    waitFor([&] { return shown(u"chapter"_s) && playerReady(); }, u"the chapters"_s);
    shoot(u"recording-card"_s);
    // The CloserLooks belongs to the caller's model and outlives the viewer made here, so the
    // preview is closed before the viewer goes.
    looks.closePreview();
    window.hide();
    // The window is declared after the frame and so is destroyed first; the item is taken out of
    // it beforehand.
    item->setParentItem(nullptr);
    return files;
}

} // namespace pellam::ViewerShots
