// The why sheet: its rules without a window, then the real QML sheet in a window of its own, closed with Return,
// showing its file through a file manager on the test's own bus, and drawn to PNGs light and dark.
#include "FakeFileManager.h"
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Look/Symbols.h"
#include "Look/WhyLines.h"
#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Screens/WhySheet/WhySheet.h"
#include "SharedQuickEngine.h"

#include "Support/Patience.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// Checks the why sheet at three depths: plain functions that shorten names and word reasons, a
// sheet over a test model, and the QML drawn in a real window. Explanations enter through the
// model's closer looks, and the tests then read the result from the sheet's properties or from
// items found by name in the window. In the fixture the order is makeSheet(), then explain(), then
// show(), with arrive() on either side of show() once something is being explained. The plugin
// import comes first because the QML here is given as text that imports Pellam, and a statically
// linked plugin must be named in the program to be registered.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The same visible name in two spellings: here é is one code point, below it is an e followed by a
// combining accent. QString compares them as different, so a plain comparison would take one for a
// rename of the other.
const QString cafeComposed = u"Caf\u00e9 bill.pdf"_s;
const QString cafeDecomposed = u"Cafe\u0301 bill.pdf"_s;

// Both ids are random and the date is now, so a test may rely only on the two paths.
HistoryEntry change(const QString &from, const QString &to)
{
    return HistoryEntry{.id = QUuid::createUuid(),
                        .batch = QUuid::createUuid(),
                        .date = QDateTime::currentDateTimeUtc(),
                        .from = FileUrl::fromPath(from),
                        .to = FileUrl::fromPath(to)};
}

// Kinds cycle through the first six of allCases() while the text counts from 1: with a count of 9,
// "reason 7" has the same kind as "reason 1".
QList<Reason> reasons(int count)
{
    QList<Reason> made;
    for (int index = 0; index < count; ++index)
        made.append(Reason(Reason::Kind::allCases()[index % 6], u"reason %1"_s.arg(index + 1)));
    return made;
}

// Name and category are fixed whatever the path, so the sheet's kind reads "Invoice" even for a
// photo. Only the reasons and doubts vary between tests.
Proposal proposal(const QString &path, QList<Reason> why, QStringList doubts)
{
    Proposal made(FileUrl::fromPath(path), u"2026-03 Electricity bill.pdf"_s, std::nullopt, FileCategory::invoice,
                  QString(), Proposal::Source::basicRules, std::nullopt);
    made.why = std::move(why);
    made.doubts = std::move(doubts);
    return made;
}

// A model over a test profile and the sheet over it, shown by `show()` in a window of its own.
class WhySheetTest : public testing::Test
{
protected:
    // The default locale belongs to the whole process, so it is set before the model is built and
    // put back in the destructor. The folder is a member declared earlier, so its path is ready
    // here.
    WhySheetTest()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        model = std::make_unique<AppModel>(AppModel::Services::test(folder.path()));
    }

    ~WhySheetTest() override
    {
        // The window owns the QML item, which was given a bare pointer to the sheet. Dropping it
        // first ends the QML while sheet, model and locale are all still in place.
        window.reset();
        QLocale::setDefault(QLocale::c());
    }

    // Call this before show(), which passes the sheet to QML. The sheet works on the model's own
    // closer looks, so whatever explain() and arrive() set there reaches it.
    void makeSheet(FileManager::Services services)
    {
        sheet = std::make_unique<WhySheet>(model->closerLooks(), std::move(services));
    }

    // Explains `file` (already renamed by `entry`, if any), with no proposal yet; returns the explanation's id.
    QUuid explain(const QString &file, std::optional<HistoryEntry> entry = std::nullopt)
    {
        // With no proposal the sheet is in its reading state; the id lets a test check that a
        // later proposal belongs to the same explanation.
        const QUuid id = QUuid::createUuid();
        model->closerLooks().setExplaining(
            CloserLooks::Explanation{id, FileUrl::fromPath(file), std::move(entry), std::nullopt});
        return id;
    }

    // The proposal arrives for the explanation shown, as the model hands it over.
    void arrive(Proposal arrived)
    {
        // Copies the current explanation and fills in only the proposal, so id, file and history
        // entry stay the same. Something must already be explained, as the optional is
        // dereferenced unchecked.
        CloserLooks::Explanation explanation = *model->closerLooks().explaining();
        explanation.proposal = std::move(arrived);
        model->closerLooks().setExplaining(explanation);
    }

    // The assertions in here leave only this function, not the test that called it. Everything
    // that touches `content` or `window` needs this to have run.
    void show()
    {
        window = std::make_unique<QQuickWindow>();
        QQmlComponent component(&test::SharedQuickEngine::get());
        // The address only names the text for error messages and relative lookups; nothing is
        // loaded from it.
        component.setData("import Pellam\nWhySheet {}", QUrl(u"qrc:/why-sheet-test.qml"_s));
        // The sheet is handed over during creation, so bindings find it when they are first
        // evaluated. A failed creation gives null, and the component's error text is printed
        // below.
        content = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"sheet"_s, QVariant::fromValue<QObject *>(sheet.get())}}));
        ASSERT_TRUE(content) << component.errorString().toStdString();
        // Two different parents: this one makes the window delete the item, the next one puts it
        // in the scene so that it is drawn.
        content->setParent(window.get());
        content->setParentItem(window->contentItem());
        // Changes then take effect at once, and tests can look right after a step without waiting
        // for a transition.
        environment()->setAnimationsOff(true);
        fit();
        // A proposal arriving later changes the sheet's height, and the window follows. The window
        // is the connection's context, so the connection ends with it.
        QObject::connect(content, &QQuickItem::implicitHeightChanged, window.get(), [this] { fit(); });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        // Key events go to the active window's focused item; without both steps the Return test
        // could not reach the sheet.
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), test::patience()));
        content->forceActiveFocus();
    }

    void fit()
    {
        // Height follows the content while width is the sheet's own, so the window fits the sheet
        // exactly and its corner pixels are the sheet's corners.
        content->setHeight(content->implicitHeight());
        window->resize(int(content->width()), int(content->height()));
    }

    EnvironmentValues *environment() const { return test::environmentOf(content); }

    // The shown items named `name`, found through the item tree (a repeater's items have no object parent).
    QList<QQuickItem *> findAll(const QString &name) const { return test::shownNamed(window->contentItem(), name); }
    bool shows(const QString &name) const { return !findAll(name).isEmpty(); }
    // Gives an empty string both for a missing item and for an empty text; use shows() to tell
    // them apart.
    QString text(const QString &name) const
    {
        const QList<QQuickItem *> found = findAll(name);
        return found.isEmpty() ? QString() : found.first()->property("text").toString();
    }
    QPoint centre(const QString &name) const
    {
        // value(0) is null on an empty list, so a missing item yields the point (0, 0), and a
        // click there lands in the window's corner.
        const QQuickItem *item = findAll(name).value(0);
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    }

    // Draws the window and saves why-sheet-<name>-light.png and why-sheet-<name>-dark.png in the gallery folder.
    void pictures(const QString &name) { test::drawInBothLooks(*window, *environment(), u"why-sheet-"_s + name); }

    // Goes after the last test, before the application.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // Members are destroyed in reverse order: window, sheet, model, then the folder holding the
    // model's profile. Keep this order when adding members.
    test::TempFolder folder;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<WhySheet> sheet;
    std::unique_ptr<QQuickWindow> window;
    // Not owned here: the window deletes it. Null until show() has run.
    QQuickItem *content = nullptr;
};

} // namespace

TEST(WhySheetRules, WasShowsOnlyAfterARename)
{
    struct Case
    {
        const char *what;
        QString from;
        QString to;
        QString shown;
    };
    // Only the last path component counts, compared by what it spells but with letter case kept:
    // bill.pdf moved to another folder shows nothing, while bill.pdf to Bill.pdf does.
    const Case cases[] = {
        {"moved only", u"/home/ann/Downloads/bill.pdf"_s, u"/home/ann/Bills/bill.pdf"_s, QString()},
        {"renamed", u"/home/ann/Downloads/scan 4.pdf"_s, u"/home/ann/Bills/Electricity.pdf"_s, u"was scan 4.pdf"_s},
        {"NFD before, NFC after", u"/home/ann/Downloads/"_s + cafeDecomposed, u"/home/ann/Bills/"_s + cafeComposed,
         QString()},
        {"NFC before, NFD after", u"/home/ann/Downloads/"_s + cafeComposed, u"/home/ann/Bills/"_s + cafeDecomposed,
         QString()},
        {"letter case changed", u"/home/ann/Downloads/bill.pdf"_s, u"/home/ann/Downloads/Bill.pdf"_s,
         u"was bill.pdf"_s},
    };
    for (const Case &each : cases)
        EXPECT_EQ(WhySheet::formerName(change(each.from, each.to)), each.shown) << each.what;
}

TEST(WhySheetRules, LinesKeepTheFirstReasonsInOrderWithTheirKinds)
{
    // Nine reasons with a limit of six: the last three are dropped, not merged or counted.
    const QList<WhyLine> nine = WhyLines::lines(reasons(9), 6);
    ASSERT_EQ(nine.size(), 6);
    // Symbol, reason text and spoken sentence for each kind, in the order of allCases().
    // Reordering the kinds changes which row each reason meets here.
    const WhyLine expected[] = {
        {u"waveform"_s, u"reason 1"_s, u"Heard in it: reason 1"_s},
        {u"eye"_s, u"reason 2"_s, u"Seen in it: reason 2"_s},
        {u"text.alignleft"_s, u"reason 3"_s, u"Written in it: reason 3"_s},
        {u"globe"_s, u"reason 4"_s, u"Came from reason 4"_s},
        {u"video"_s, u"reason 5"_s, u"Made with reason 5"_s},
        {u"graduationcap"_s, u"reason 6"_s, u"You taught this: reason 6"_s},
    };
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(nine[index], expected[index]) << index;
        // A line may name a symbol that has no glyph, which would draw as nothing; this catches
        // it.
        EXPECT_FALSE(Symbols::glyph(nine[index].symbol).isEmpty()) << index;
    }
    EXPECT_EQ(WhyLines::lines(reasons(2), 6).size(), 2);
    EXPECT_TRUE(WhyLines::lines(reasons(2), 0).isEmpty());
}

TEST(WhySheetRules, ALongNameKeepsItsStartAndExtensionWithinTwoLines)
{
    // Family and size are fixed because the cut depends on measured widths.
    QFont font(u"Noto Sans"_s);
    font.setPointSizeF(13);
    const QString shortName = u"bill.pdf"_s;
    EXPECT_EQ(WhySheet::fitted(shortName, font, 200, 2), shortName);
    // Twelve times 20 characters plus 9 makes 249, far more than two lines of 200 pixels hold.
    const QString longName = u"Quarterly statement "_s.repeated(12) + u"final.pdf"_s;
    const QString fitted = WhySheet::fitted(longName, font, 200, 2);
    EXPECT_LT(fitted.size(), longName.size());
    EXPECT_TRUE(fitted.startsWith(u"Quarterly"_s)) << fitted.toStdString();
    EXPECT_TRUE(fitted.endsWith(u"final.pdf"_s)) << fitted.toStdString();
    EXPECT_TRUE(fitted.contains(QChar(0x2026)));
    // Within two lines, and as long as two lines allow.
    const QFontMetricsF metrics(font);
    EXPECT_LE(metrics.horizontalAdvance(fitted), 2 * 200.0);
    // The lower bound keeps the shortening from cutting too much: of the 400 pixels, less than
    // four of the font's widest characters may go unused.
    EXPECT_GT(metrics.horizontalAdvance(fitted), 2 * 200.0 - 4 * metrics.maxWidth());
}

TEST_F(WhySheetTest, ReadsThenExplainsInPlace)
{
    makeSheet(FileManager::Services());
    // The spy is made before explain(), so the count of one below covers the opening itself.
    QSignalSpy presented(sheet.get(), &WhySheet::presentedChanged);
    const QString file = folder.filePath(u"Electricity.pdf"_s);
    const QUuid id = explain(file, change(folder.filePath(u"scan 4.pdf"_s), file));
    EXPECT_TRUE(sheet->presented());
    EXPECT_EQ(presented.size(), 1);
    show();
    EXPECT_TRUE(shows(u"reading"_s));
    EXPECT_FALSE(shows(u"explained"_s));
    EXPECT_EQ(text(u"name"_s), u"Electricity.pdf"_s);
    EXPECT_EQ(text(u"formerName"_s), u"was scan 4.pdf"_s);

    // The proposal arrives while the window is open, so this checks that the sheet switches from
    // reading to explained without being made again.
    arrive(proposal(file, reasons(9), {}));
    EXPECT_EQ(sheet->shown()->id, id);
    EXPECT_FALSE(shows(u"reading"_s));
    EXPECT_EQ(text(u"kind"_s), u"Invoice"_s);
    EXPECT_EQ(text(u"sawHeading"_s), u"WHAT QUILLORY SAW"_s);
    // Nine reasons were given, and the sheet shows at most six.
    EXPECT_EQ(findAll(u"whyLine"_s).size(), 6);
    EXPECT_FALSE(shows(u"plainSentence"_s));
    EXPECT_FALSE(shows(u"doubtsHeading"_s));
    EXPECT_TRUE(shows(u"explained"_s));
    pictures(u"explained"_s);
}

TEST_F(WhySheetTest, NoReasonsSaySoAndDoubtsShowWhole)
{
    makeSheet(FileManager::Services());
    const QString file = folder.filePath(u"IMG_2041.jpg"_s);
    // No history entry is given, so there is no former name to show.
    explain(file);
    show();
    EXPECT_FALSE(shows(u"formerName"_s));
    pictures(u"reading"_s);

    const QStringList doubts{u"The date could be the day it was printed or the day it is due; the later one won."_s,
                             u"No sender was found on the page."_s};
    // Without reasons, one plain sentence takes the place of both the heading and the list; the
    // doubts have a section of their own.
    arrive(proposal(file, {}, doubts));
    EXPECT_EQ(text(u"plainSentence"_s), u"It went by the file's own name and details, as nothing inside said more."_s);
    EXPECT_FALSE(shows(u"sawHeading"_s));
    EXPECT_FALSE(shows(u"whyLines"_s));
    EXPECT_EQ(text(u"doubtsHeading"_s), u"WHY IT WASN'T SURE"_s);
    QStringList shownDoubts;
    for (const QQuickItem *doubt : findAll(u"doubt"_s)) {
        shownDoubts.append(doubt->property("text").toString());
        // The text property holds the full string even when the drawing is cut, so comparing texts
        // alone would miss a shortened doubt.
        EXPECT_FALSE(doubt->property("truncated").toBool());
    }
    EXPECT_EQ(shownDoubts, doubts);

    // A second proposal for the same explanation: now that there are reasons, the plain sentence
    // must give way to three lines.
    arrive(proposal(file, reasons(3), doubts));
    EXPECT_EQ(findAll(u"whyLine"_s).size(), 3);
    EXPECT_FALSE(shows(u"plainSentence"_s));
    pictures(u"doubts"_s);
}

// A reused row of a long list gives its lines a new list at every step: as many lines keep their items and show the
// new texts; another count makes them anew.
TEST_F(WhySheetTest, NewLinesOfTheSameCountKeepTheirItems)
{
    QQmlComponent component(&test::SharedQuickEngine::get());
    component.setData("import Pellam\nWhyLines { width: 300 }", QUrl(u"qrc:/why-lines-test.qml"_s));
    std::unique_ptr<QQuickItem> lines(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(lines) << component.errorString().toStdString();
    const auto shown = [&] {
        QList<std::pair<const QQuickItem *, QString>> made;
        for (const QQuickItem *line : lines->childItems()) {
            // The children may include helpers such as the repeater itself, so only named lines
            // count. The text is taken as a line's second child, after its symbol; changing that
            // layout breaks this lookup.
            if (line->objectName() == u"whyLine"_s)
                made.append({line, line->childItems().at(1)->property("text").toString()});
        }
        return made;
    };
    const auto reasonsFrom = [](int first, int count) {
        QList<Reason> made;
        for (int index = first; index < first + count; ++index)
            made.append(Reason(Reason::Kind::read, u"reason %1"_s.arg(index)));
        return WhyLines::rows(made, 6);
    };

    lines->setProperty("lines", reasonsFrom(1, 2));
    // Keeps item addresses along with copies of the texts, so the later comparison can tell a
    // reused item from a new one with the same look.
    const auto before = shown();
    ASSERT_EQ(before.size(), 2);
    EXPECT_EQ(before[1].second, u"reason 2"_s);
    lines->setProperty("lines", reasonsFrom(7, 2));
    const auto after = shown();
    ASSERT_EQ(after.size(), 2);
    // The same address with a new text means the item was updated in place.
    EXPECT_EQ(after[0].first, before[0].first);
    EXPECT_EQ(after[0].second, u"reason 7"_s);
    EXPECT_EQ(after[1].second, u"reason 8"_s);
    lines->setProperty("lines", reasonsFrom(3, 1));
    ASSERT_EQ(shown().size(), 1);
    EXPECT_EQ(shown()[0].second, u"reason 3"_s);
    lines->setProperty("lines", QVariantList());
    EXPECT_TRUE(shown().isEmpty());
}

TEST_F(WhySheetTest, ALongNameShowsOnTwoLinesWithoutItsMiddle)
{
    makeSheet(FileManager::Services());
    const QString name = u"Statement of account for the quarter ending in March "_s.repeated(4) + u"2026.pdf"_s;
    explain(folder.filePath(name));
    show();
    const QQuickItem *shown = findAll(u"name"_s).value(0);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->property("lineCount").toInt(), 2);
    // The ellipsis found below is in the text property itself, so the name was shortened before
    // the text item got it. The item must not cut it a second time.
    EXPECT_FALSE(shown->property("truncated").toBool());
    const QString text = shown->property("text").toString();
    EXPECT_TRUE(text.startsWith(u"Statement of account"_s)) << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"2026.pdf"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar(0x2026))) << text.toStdString();
}

TEST_F(WhySheetTest, ReturnClosesAndShowingTheFileDoesNot)
{
    // Manager and sheet get separate connections to this one private bus, so the request really
    // crosses it and no file manager of the desktop is involved.
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    test::FakeFileManager manager(bus.connect(u"manager"_s));
    QSignalSpy shown(&manager, &test::FakeFileManager::shownItems);
    test::FileManagerFallback fallback;
    makeSheet(fallback.services(bus.connect(u"asking"_s)));
    // The name mixes characters a file address must encode with one it may keep: a bare # would
    // start a fragment and cut the name short.
    const QString file = folder.filePath(u"Café & more #2.pdf"_s);
    explain(file);
    show();

    QTest::mouseClick(window.get(), Qt::LeftButton, Qt::NoModifier, centre(u"show"_s));
    // The call may be answered while the click is still being delivered.
    ASSERT_TRUE(!shown.isEmpty() || shown.wait(test::patience()));
    EXPECT_EQ(shown[0][0].toStringList(), QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
    // Spelled out by hand, since the line above builds its expectation with Qt's own encoder: é
    // becomes %C3%A9, a space %20 and # %23, while & stays.
    EXPECT_TRUE(shown[0][0].toStringList().first().endsWith(u"/Caf%C3%A9%20&%20more%20%232.pdf"_s));
    EXPECT_TRUE(fallback.started.isEmpty());
    EXPECT_TRUE(model->closerLooks().explaining().has_value());

    // Made only now, so it counts the closing and not the opening.
    QSignalSpy presented(sheet.get(), &WhySheet::presentedChanged);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_FALSE(model->closerLooks().explaining().has_value());
    EXPECT_FALSE(sheet->presented());
    EXPECT_EQ(presented.size(), 1);
    // The last explanation stays drawn while the host closes the sheet.
    EXPECT_EQ(text(u"name"_s), u"Café & more #2.pdf"_s);
}

TEST_F(WhySheetTest, WithoutAFileManagerItsFolderOpens)
{
    const test::PrivateBus bus;
    ASSERT_TRUE(bus.isRunning());
    test::FileManagerFallback fallback;
    QSignalSpy decided(&fallback, &test::FileManagerFallback::decided);
    // Nothing on this bus plays the file manager, so the request must fall back to starting a
    // program.
    makeSheet(fallback.services(bus.connect(u"nobody"_s)));
    explain(folder.filePath(u"bill.pdf"_s));
    sheet->showInFileManager();
    // wait() sees only signals sent from here on, so the decision has to come after
    // showInFileManager() has returned.
    ASSERT_TRUE(decided.wait(test::patience()));
    // The fallback opens the folder, with its trailing slash, and not the file, for which xdg-open
    // would start a viewer.
    EXPECT_EQ(fallback.started,
              QStringList{u"xdg-open "_s + QUrl::fromLocalFile(folder.path() + u'/').toString(QUrl::FullyEncoded)});
}

// The sheet keeps its rounded corners (what lies behind shows in them, in both looks), its folder glyph sits inside the
// pill's padding, not on its edge, and the window behind it is dimmed.
TEST_F(WhySheetTest, RoundedCornersAPaddedGlyphAndADimmedWindowBehind)
{
    makeSheet(FileManager::Services());
    const QString file = folder.filePath(u"Electricity.pdf"_s);
    explain(file);
    arrive(proposal(file, reasons(2), {}));
    show();
    // A strong green unlike the sheet's paper. As the window's background it shows wherever the
    // sheet leaves a pixel unpainted.
    const QColor behind(0x20, 0xC0, 0x40);
    window->setColor(behind);
    for (const char *look : {"light", "dark"}) {
        environment()->setAppearance(QString::fromLatin1(look));
        // The spy is set up before the update is asked for, so the frame waited for cannot slip by
        // unnoticed.
        QSignalSpy drawn(window.get(), &QQuickWindow::frameSwapped);
        window->update();
        ASSERT_TRUE(drawn.wait(test::patience()));
        const QImage picture = window->grabWindow();
        const int right = picture.width() - 1;
        const int bottom = picture.height() - 1;
        for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)})
            EXPECT_EQ(picture.pixelColor(corner), behind) << look << " corner " << corner.x() << "," << corner.y();
        // Without this, a sheet that painted nothing would pass the corner checks, as the whole
        // picture would be green.
        EXPECT_NE(picture.pixelColor(picture.width() / 2, 2), behind) << look << ": the paper reaches the top edge";
    }

    const QQuickItem *pill = findAll(u"show"_s).value(0);
    const QQuickItem *glyph = findAll(u"showGlyph"_s).value(0);
    ASSERT_TRUE(pill && glyph);
    // Read from the pill's own look, so the test follows a change of style. A missing entry
    // converts to 0, which the next check refuses.
    const qreal padding = pill->property("look").toMap().value(u"padding"_s).toReal();
    ASSERT_GT(padding, 0);
    const QRectF pillFrame = pill->mapRectToScene(QRectF(0, 0, pill->width(), pill->height()));
    const QRectF glyphFrame = glyph->mapRectToScene(QRectF(0, 0, glyph->width(), glyph->height()));
    // One pixel of leeway for rounding: with a padding of 12, the glyph may start 11 pixels in.
    EXPECT_GE(glyphFrame.left() - pillFrame.left(), padding - 1) << "the glyph lies on the pill's edge";
    pictures(u"corners"_s);

    QQmlComponent backdrop(&test::SharedQuickEngine::get());
    backdrop.setData("import Pellam.Screens.WhySheet\nWhySheetBackdrop {}", QUrl(u"qrc:/why-backdrop-test.qml"_s));
    std::unique_ptr<QObject> made(backdrop.create());
    ASSERT_TRUE(made) << backdrop.errorString().toStdString();
    const QColor dim = made->property("color").value<QColor>();
    // Strong enough to be noticed, and, with lightness running from 0 to 255, dark rather than a
    // pale veil.
    EXPECT_GT(dim.alphaF(), 0.2);
    EXPECT_LT(dim.lightness(), 60);
}
