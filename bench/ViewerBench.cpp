// A 48-megapixel photo made ready for the viewer, beside ImageMagick's `convert -resize 3000x3000` of the same file
// in the same run, and the viewer's first frame showing it.
#include "Screens/Viewer/FileViews.h"

#include "QuickBench.h"
#include "Support/PhotoSeries.h"

#include <QProcess>
#include <QQmlComponent>
#include <QQuickItem>
#include <QStandardPaths>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace Qt::Literals::StringLiterals;

namespace {

// One 8000 × 6000 photo, written once.
const QString &photo()
{
    static const QString path = [] {
        const QString made = QDir(pellam::bench::home().path()).filePath(u"48mp.jpg"_s);
        if (!pellam::test::scene(7, QSize(8000, 6000)).save(made, "JPEG", 90))
            qFatal("can't write %s", qPrintable(made));
        return made;
    }();
    return path;
}

void viewerDecoding(benchmark::State &state)
{
    const QString path = photo();
    for (auto _ : state) {
        const QImage picture = pellam::FileViews::decoded(path);
        if (picture.width() != pellam::FileViews::longestSide)
            state.SkipWithError("the photo was not decoded 3000 pixels wide");
        benchmark::DoNotOptimize(picture.constBits());
    }
}

// The same file through ImageMagick, decoded and resized, its result thrown away.
void imageMagickResize(benchmark::State &state)
{
    // ImageMagick's own name for its program first: a "convert" earlier on the path may be something else.
    QString convert = QStandardPaths::findExecutable(u"convert-im6.q16"_s);
    if (convert.isEmpty())
        convert = QStandardPaths::findExecutable(u"convert"_s);
    if (convert.isEmpty()) {
        state.SkipWithError("ImageMagick's convert is not installed");
        return;
    }
    const QString path = photo();
    for (auto _ : state) {
        QProcess process;
        process.start(convert, {path, u"-resize"_s, u"3000x3000"_s, u"ppm:/dev/null"_s});
        if (!process.waitForFinished(-1) || process.exitCode() != 0)
            state.SkipWithError("convert failed");
    }
}

// From opening the photo to the first frame that shows it.
void viewerFirstFrame(benchmark::State &state)
{
    const QString path = photo();
    QQmlComponent component(&pellam::bench::engine());
    component.setData("import QtQuick\nimport Pellam.Screens.Viewer\n"
                      "Item { width: 1200; height: 800; property url file\n"
                      "PhotoView { anchors.fill: parent; url: parent.file } }",
                      QUrl(u"qrc:/viewer-bench.qml"_s));
    for (auto _ : state) {
        QQuickWindow window;
        std::unique_ptr<QObject> made(component.create());
        auto *item = qobject_cast<QQuickItem *>(made.get());
        if (!item) {
            state.SkipWithError(component.errorString().toStdString().c_str());
            return;
        }
        item->setParentItem(window.contentItem());
        window.resize(1200, 800);
        window.show();
        QCoreApplication::processEvents();
        // Until the ring gives way to the picture, which then fades in from that frame on.
        const double milliseconds = pellam::bench::timedFrame(window, [&] {
            item->setProperty("file", QUrl::fromLocalFile(path));
            const QQuickItem *ring = item->findChild<QQuickItem *>(u"photoRing"_s);
            while (ring && ring->isVisible())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        });
        state.SetIterationTime(milliseconds / 1000);
        item->setParentItem(nullptr);
    }
}

} // namespace

BENCHMARK(viewerDecoding)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(imageMagickResize)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(viewerFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char **argv)
{
    return pellam::bench::quickBenchMain(argc, argv);
}
