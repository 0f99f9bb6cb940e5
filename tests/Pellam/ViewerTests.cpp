// The viewer overlay drawn by the real Qt Quick over a page: its header and keys, the file views it builds, the
// insight panel and the recording card, each drawn to PNGs light and dark.
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Screens/Viewer/ViewerModel.h"
#include "SharedQuickEngine.h"

#include "Support/MarkedPicture.h"
#include "Support/Patience.h"
#include "Support/SamplePdf.h"
#include "Support/SoundFiles.h"
#include "Support/TempFolder.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageWriter>
#include <QLocale>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Drives the viewer overlay from both ends: a test opens a file through the model's closerLooks(),
// sends real keys and clicks to a window, and reads the items on screen back by object name. The
// ViewerModel made in show() joins the two, and its open property decides whether the overlay is
// loaded at all. The hooks in services take the place of text reading, summaries and speech, and
// are filled in before show(), where the viewer is given them. Views and hook results can arrive
// later than the key that asked for them, so tests wait before they look.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A page of text under the overlay, so the backdrop has something to hide.
const char *const frameQml = R"(import QtQuick
import Pellam.Look
import Pellam.Screens.Viewer
Item {
    id: frame
    required property ViewerModel viewer
    width: 1100
    height: 720
    Rectangle {
        id: page
        anchors.fill: parent
        color: EnvironmentValues.palette.canvasTop
        Text { x: 40; y: 40; text: "Downloads"; font.pixelSize: 30; color: EnvironmentValues.palette.ink }
    }
    Loader {
        objectName: "viewerHolder"
        anchors.fill: parent
        active: frame.viewer.open
        sourceComponent: ViewerOverlay { viewer: frame.viewer; beneath: page }
    }
})";

class ViewerTest : public testing::Test
{
protected:
    // One engine serves the tests of the suite, so it is released after the last of them, when the
    // fixtures with their windows and items are gone.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // Pins the default locale, so that wording that depends on it doesn't vary with the machine
    // running the tests.
    ViewerTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    ~ViewerTest() override
    {
        // Deletes the content along with the window, its QObject parent, while the viewer that the
        // content's bindings read is still alive.
        window.reset();
        QLocale::setDefault(QLocale::system());
    }

    // Has to come first in a test: find(), text(), waitFor() and pictures() all go through the
    // window made here. No file is opened yet; the Loader makes the overlay when the viewer's open
    // property turns true.
    void show()
    {
        viewer = std::make_unique<ViewerModel>(model.closerLooks(), services);
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData(frameQml, QUrl(u"qrc:/viewer-test.qml"_s));
        // The viewer is a required property of the frame, so it has to be given at creation.
        // Without it the creation fails, and the assertion below prints the reason.
        content = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"viewer"_s, QVariant::fromValue<QObject *>(viewer.get())}}));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        // Two parents for two jobs: the QObject parent owns and deletes the item, the parent item
        // puts it in the window's scene. With the second alone nothing would delete it.
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        // With animations off, checks and pictures needn't wait for a transition to end.
        test::environmentOf(content)->setAnimationsOff(true);
        window->resize(int(content->width()), int(content->height()));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        // Being exposed isn't enough for the keyboard: an item gets active focus, and with it the
        // keys, once its window is active.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), test::patience()));
    }

    FileUrl file(const QString &name, const QByteArray &bytes = "x") const
    {
        return FileUrl::fromPath(folder.write(name, bytes));
    }

    // Null when nothing by that name is shown, which is how tests check that something is not on
    // screen.
    QQuickItem *find(const QString &name) const
    {
        const QList<QQuickItem *> found = test::shownNamed(window->contentItem(), name);
        return found.isEmpty() ? nullptr : found.first();
    }
    // A missing item gives an empty string, so a comparison with the expected words fails instead
    // of crashing.
    QString text(const QString &name) const
    {
        const QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QString();
    }
    // Runs the event loop while it polls, which loaders and suspended tasks need in order to get
    // any further.
    bool waitFor(const QString &name) const
    {
        return QTest::qWaitFor([&] { return find(name) != nullptr; }, test::patience());
    }
    void pictures(const QString &name)
    {
        test::drawInBothLooks(*window, *test::environmentOf(content), u"viewer-"_s + name);
    }

    // Declared before the model, whose services are built from its path, and so removed after it.
    test::TempFolder home;
    test::TempFolder folder;
    AppModel model{AppModel::Services::test(home.path())};
    ViewerServices services;
    std::unique_ptr<ViewerModel> viewer;
    std::unique_ptr<QQuickWindow> window;
    // Owned by the window, not by the fixture.
    QQuickItem *content = nullptr;
};

} // namespace

TEST_F(ViewerTest, ThePositionLineTheArrowsSpaceAndEscape)
{
    show();
    const FileUrl a = file(u"a.txt"_s), b = file(u"b.txt"_s), c = file(u"c.txt"_s);
    // c isn't in the list given, yet it counts as 1 of 3: the order to step through is c, a, b.
    model.closerLooks().preview(c, {a, b});
    ASSERT_TRUE(waitFor(u"viewerName"_s));
    EXPECT_EQ(text(u"viewerName"_s), u"c.txt"_s);
    EXPECT_EQ(text(u"positionLine"_s), u"1 of 3 · ← → to move through them"_s);
    EXPECT_TRUE(find(u"previousFile"_s) && find(u"nextFile"_s));
    QTest::keyClick(window.get(), Qt::Key_Right);
    EXPECT_EQ(model.closerLooks().previewing()->url, a);
    EXPECT_EQ(text(u"positionLine"_s), u"2 of 3 · ← → to move through them"_s);
    QTest::keyClick(window.get(), Qt::Key_Left);
    // Stepping wraps round: from a, the first Left goes to c at the front and the second to b at
    // the end.
    QTest::keyClick(window.get(), Qt::Key_Left);
    EXPECT_EQ(model.closerLooks().previewing()->url, b);
    QTest::keyClick(window.get(), Qt::Key_Space);
    EXPECT_FALSE(model.closerLooks().previewing());

    // Opened without a list, the file stands alone: no position line, no arrow buttons, and the
    // arrow keys leave it where it is.
    model.closerLooks().preview(a);
    ASSERT_TRUE(waitFor(u"viewerName"_s));
    EXPECT_FALSE(find(u"positionLine"_s));
    EXPECT_FALSE(find(u"previousFile"_s));
    EXPECT_FALSE(find(u"nextFile"_s));
    QTest::keyClick(window.get(), Qt::Key_Right);
    QTest::keyClick(window.get(), Qt::Key_Left);
    EXPECT_EQ(model.closerLooks().previewing()->url, a);
    EXPECT_EQ(text(u"openFile"_s), u"Open"_s);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(model.closerLooks().previewing());
}

TEST_F(ViewerTest, EachFileGetsItsView)
{
    show();
    const FileUrl photo = file(u"Lake at dusk.png"_s, test::encoded(test::marked(1600, 1000), "PNG"));
    // PNG bytes under a .pdf name: the name decides on the PDF view, which then has no page to
    // show.
    const FileUrl disguised = file(u"not really.pdf"_s, test::encoded(test::marked(80, 40), "PNG"));
    const FileUrl pdf =
        file(u"Lease Agreement.pdf"_s,
             test::samplePdf({test::textPage(u"Lease Agreement"_s, 30, 70), test::textPage(u"Page two"_s, 30)}));
    // The name has no extension, and the file is still expected in the text view.
    const FileUrl notes = file(u"notes"_s, "Bring the lease to the meeting on Friday.\nAsk about the parking space.\n");
    model.closerLooks().preview(photo, {photo, disguised, pdf, notes});
    ASSERT_TRUE(waitFor(u"photo"_s));
    // The photo item can be there while the ring still shows, so the picture waits for the ring to
    // go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find(u"photoRing"_s); }, test::patience()));
    pictures(u"photo"_s);

    QTest::keyClick(window.get(), Qt::Key_Right);
    ASSERT_TRUE(waitFor(u"pdfPages"_s));
    // Lets pending events run once, so that a page about to appear would be there before its
    // absence is checked.
    QTest::qWait(0);
    EXPECT_TRUE(find(u"pdfPage"_s) == nullptr);

    QTest::keyClick(window.get(), Qt::Key_Right);
    // A page item exists before its contents are drawn, so the wait is for its drawn property as
    // well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(u"pdfPage"_s) && find(u"pdfPage"_s)->property("drawn").toBool(); },
                                test::patience()));
    pictures(u"pdf"_s);

    QTest::keyClick(window.get(), Qt::Key_Right);
    ASSERT_TRUE(waitFor(u"previewText"_s));
    EXPECT_TRUE(text(u"previewText"_s).startsWith(u"Bring the lease"_s));
    pictures(u"text-preview"_s);
}

TEST_F(ViewerTest, ThePanelStaysOnWhileSteppingAndStartsOffAgain)
{
    // Goes by the file's name, not its bytes: the invoice gets French words, the other file none.
    services.text = [](FileUrl file) -> QCoro::Task<QString> {
        co_return file.fileName().startsWith(u"Facture"_s)
            ? u"Facture n° 2026-114\nMerci pour votre commande. Le montant de 84,20 € est à régler avant le 7 juin."_s
            : QString();
    };
    services.language = [](const QString &) { return std::optional<QString>(u"fr"_s); };
    services.useModel = [] { return true; };
    services.modelStatus = [] { return ModelStatus::ready; };
    services.summary = [](QString text, QString, QString) -> QCoro::Task<std::optional<QStringList>> {
        // The invoice's text is well over 40 characters and gets three points; a short text would
        // get none.
        if (text.size() <= 40)
            co_return std::nullopt;
        co_return QStringList{u"An invoice for 84,20 € from a French shop."_s, u"It thanks you for your order."_s,
                              u"Payment is due by 7 June."_s};
    };
    show();
    const FileUrl invoice = file(u"Facture 2026-114.txt"_s, "Facture");
    const FileUrl other = file(u"empty.txt"_s, "");
    model.closerLooks().preview(invoice, {invoice, other});
    ASSERT_TRUE(waitFor(u"sumUp"_s));
    EXPECT_FALSE(find(u"insightPanel"_s));
    // Clicks the middle of the button in scene coordinates, so the event takes the same way
    // through the window as a user's.
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      find(u"sumUp"_s)->mapToScene(find(u"sumUp"_s)->boundingRect().center()).toPoint());
    ASSERT_TRUE(waitFor(u"insightPanel"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(u"point"_s) != nullptr; }, test::patience()));
    EXPECT_EQ(test::shownNamed(window->contentItem(), u"point"_s).size(), 3);
    EXPECT_TRUE(find(u"translate"_s));
    EXPECT_EQ(text(u"translate"_s), u"Translate to English"_s);
    pictures(u"panel-points"_s);

    // The panel stays open for the next file, whose text is empty, so it says so in place of the
    // points.
    QTest::keyClick(window.get(), Qt::Key_Right);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(u"noPoints"_s) != nullptr; }, test::patience()));
    EXPECT_EQ(text(u"noPoints"_s), u"There are no words in this file to sum up."_s);
    EXPECT_TRUE(find(u"insightPanel"_s));

    // Closing the viewer switches the panel off: the same invoice opened afresh comes without it.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    model.closerLooks().preview(invoice);
    ASSERT_TRUE(waitFor(u"viewerName"_s));
    EXPECT_FALSE(find(u"insightPanel"_s));
}

TEST_F(ViewerTest, ThePanelWhileReadingAndTheRecordingCard)
{
    // The reading ends when the gate goes.
    QPromise<void> gate;
    gate.start();
    // Suspends until gate.finish() is called below. The captured future lives in the hook and not
    // in the coroutine, so the hook must outlive a reading that is still suspended.
    services.text = [opened = gate.future()](FileUrl) -> QCoro::Task<QString> {
        co_await opened;
        co_return QString();
    };
    services.listen = [](FileUrl, double) -> QCoro::Task<std::optional<SpeechReader::Transcript>> {
        co_return SpeechReader::Transcript{{{0, u"Morning all"_s}}, 1300, true};
    };
    // A title, and a long chapter title that wraps beside its time.
    services.outline = [](QList<SpokenPiece> pieces, double) -> QCoro::Task<RecordingOutline> {
        RecordingOutline outline{u"Planning the spring launch"_s, {}};
        for (const double start : {0.0, 75.4, 1140.0})
            outline.chapters.append(
                {start, start == 75.4 ? u"Where the budget stands after the first quarter"_s : pieces.first().text,
                 pieces.first().text});
        co_return outline;
    };
    show();
    // Silence will do, as the words come from the listen hook.
    const FileUrl call = file(u"Team call.wav"_s, test::wavFile(test::silence(1, 16000), 16000));
    model.closerLooks().preview(call);
    viewer->setInsight(true);
    ASSERT_TRUE(waitFor(u"reading"_s));
    // The chapters have to arrive while the text is still being read, so neither task may wait for
    // the other.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find(u"chapter"_s) != nullptr; }, test::patience()));
    EXPECT_EQ(text(u"recordingTitle"_s), u"Planning the spring launch"_s);
    const QList<QQuickItem *> times = test::shownNamed(window->contentItem(), u"chapterTime"_s);
    ASSERT_EQ(times.size(), 3);
    // 75.4 seconds are one minute and 15.4 seconds; the fraction is dropped.
    EXPECT_EQ(times[1]->property("text").toString(), u"1:15"_s);
    EXPECT_TRUE(find(u"copyTranscript"_s) && find(u"saveTranscript"_s));
    EXPECT_TRUE(find(u"playerView"_s));
    pictures(u"panel-reading-recording"_s);
    // Resumes the suspended hook, which returns an empty text, and the reading line goes.
    gate.finish();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find(u"reading"_s); }, test::patience()));
}
