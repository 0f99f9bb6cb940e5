// The search results page: its captions and titles byte for byte, the answer card's lines and source chips, the rows
// and their delays, the viewer and the file manager it opens, and the page drawn by the real Qt Quick offscreen, light
// and dark.
#include "FakeClock.h"
#include "GalleryFolder.h"
#include "ItemTree.h"
#include "Look/EnvironmentValues.h"
#include "Model/AppModel.h"
#include "Model/CloserLooks.h"
#include "Model/SearchEntry.h"
#include "NoSearch.h"
#include "Screens/Main/MainViewModel.h"
#include "Screens/Search/SearchViewModel.h"
#include "SharedQuickEngine.h"
#include "Shell/ScreenParts.h"
#include "Support/Patience.h"
#include "Support/TempFolder.h"

#include "Platform/FileManagerSearch.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

#include <memory>

// A statically linked QML plugin has to be referenced by name, or the linker may drop it and the
// Pellam imports in show() would not resolve.
Q_IMPORT_QML_PLUGIN(PellamPlugin)

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// The wordings are written out here instead of being read from the view model, so a change of a
// single character there fails a test. Quotes, apostrophes and ellipses are escapes, which keeps
// the typographic characters apart from their plain look-alikes.
const QString smartHits = u"Only files that really match, best first. Double-click to open."_s;
const QString smartNone =
    u"Try saying what it is or shows: \u201cselfies from March\u201d, \u201cuber receipt\u201d, \u201cthe lease\u201d."_s;
const QString classicHits = u"Every file with those words in its name or text."_s;
const QString classicNone = u"No file has those words in its name or text."_s;
// Expected when an answer has sources but no text.
const QString mayHaveIt = u"These files may have the answer, but Quillory couldn\u2019t find it written in them, so it "
                          u"won\u2019t guess. Have a look:"_s;

// Every hit starts with a summary and the invoice category; a test that needs them absent clears
// them itself. Without a moment, the hit opens from the start.
SearchHit hitAt(const QString &path, QStringList reasons = {}, std::optional<double> moment = std::nullopt)
{
    return SearchHit{.item = {.id = FileUrl::fromPath(path),
                              .summary = u"A bill from the power company"_s,
                              .category = FileCategory::invoice},
                     .reasons = std::move(reasons),
                     .moment = moment};
}

// Files are numbered from 1 while the list counts from 0, so bills(2)[1] is "Electricity Bill
// 2.pdf". Equal counts give equal lists, which lets a test call this again to name a file it has
// already shown.
QList<SearchHit> bills(int count)
{
    QList<SearchHit> hits;
    for (int n = 0; n < count; ++n)
        hits.append(hitAt(u"/home/ann/Documents/Bills/Electricity Bill %1.pdf"_s.arg(n + 1),
                          {u"Close in meaning"_s, u"Named in it"_s}));
    return hits;
}

// Reads every text as a question, finds nothing and answers with `answer`.
class Answering : public test::NoSearch
{
public:
    explicit Answering(FileQuestions::Answer answer) : m_answer(std::move(answer)) {}
    // Makes the entry wait for an answer whatever is typed, as long as the model is ready.
    bool isQuestion(const QString &) const override { return true; }
    QCoro::Task<std::optional<FileQuestions::Answer>> ask(QString) override { co_return m_answer; }

private:
    FileQuestions::Answer m_answer;
};

// Finds the same hits for every text, at once.
class Finding : public test::NoSearch
{
public:
    explicit Finding(QList<SearchHit> hits) : m_hits(std::move(hits)) {}
    // Hands over the same hits twice, first through the quick callback and then as the result, so
    // a page that rebuilt its rows on each delivery would be noticed.
    QCoro::Task<SearchFindings> find(QString, SearchStyle, CancelToken,
                                     std::function<void(const SearchFindings &)> quick) override
    {
        quick({m_hits, {}});
        co_return SearchFindings{m_hits, {}};
    }

private:
    QList<SearchHit> m_hits;
};

// The chips' file names, in order.
QStringList chipNames(const QVariantList &chips)
{
    // A chip without a name adds an empty string instead of being skipped, so the list keeps the
    // chips' count and order.
    QStringList names;
    for (const QVariant &chip : chips)
        names.append(chip.toMap().value(u"name"_s).toString());
    return names;
}

// Holds a page over a test model, with starting programs replaced by a recorder. A test usually
// fills the page with showFixed, which sets its state directly without a search, and then either
// asks the page itself or calls show() and looks for items by name in the window. After a later
// showFixed, settle() has to run before the window is looked at again.
class SearchViewTest : public testing::Test
{
protected:
    SearchViewTest()
    {
        auto services = AppModel::Services::test(home.filePath(u"profile"_s));
        model = std::make_unique<AppModel>(std::move(services));
        SearchViewModel::Services pageServices;
        // Flattens each start into one list, the program first and its arguments after it, and
        // reports success without running anything.
        pageServices.fileManager.start = [this](const QString &program, const QStringList &arguments) {
            started.append(program);
            started.append(arguments);
            return true;
        };
        // Reads the member at each call, so a test can name another application after the page has
        // been built.
        pageServices.folderApplication = [this] { return folderApplication; };
        pageServices.home = u"/home/ann"_s;
        page = std::make_unique<SearchViewModel>(ScreenParts::search(*model), pageServices);
    }
    // The window goes first because its items read the page, and the page goes before the model it
    // was built over. Images are waited for while the items still exist. A test that never called
    // show() has no window, hence the check.
    ~SearchViewTest() override
    {
        if (window)
            test::waitForImages(window->contentItem());
        window.reset();
        page.reset();
    }
    // The engine is shared by the tests of this suite and released once after the last of them,
    // when their windows are gone.
    static void TearDownTestSuite() { test::SharedQuickEngine::release(); }

    // The page in a window of 900 × 640, animations off.
    QQuickItem *show()
    {
        QQmlComponent component(&test::SharedQuickEngine::get());
        component.setData("import QtQuick\nimport Pellam.Look\nimport Pellam.Screens.Search\n"
                          "SearchView { EnvironmentValues.animationsOff: true }",
                          QUrl(u"qrc:/search-view-test.qml"_s));
        // The page is given as an initial property, so it is in place before the view's bindings
        // are first evaluated; setting it afterwards would let them run against no page.
        auto *shown = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{u"page"_s, QVariant::fromValue<QObject *>(page.get())}}));
        EXPECT_TRUE(shown) << component.errorString().toStdString();
        // The failed expectation above does not stop the test, so callers wrap show() in
        // ASSERT_TRUE before they touch the window.
        if (!shown)
            return nullptr;
        window = std::make_unique<QQuickWindow>();
        // Two different parents: the QObject parent owns the view and deletes it with the window,
        // the parent item makes it part of the drawn scene. Without the second, nothing would
        // appear.
        shown->setParent(window.get());
        shown->setParentItem(window->contentItem());
        window->resize(900, 640);
        // The view isn't anchored to the window, so it has to be given the size itself.
        shown->setSize(window->size());
        window->show();
        // Clicks and drawing need a window that is really on the screen platform, which happens
        // some time after show() returns.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get(), test::patience()));
        QCoreApplication::processEvents();
        content = shown;
        return shown;
    }
    // Gives an empty string both for an item that isn't shown and for one with an empty text; a
    // test that must tell them apart uses showsItem as well.
    QString textOf(const QString &name) const
    {
        const QQuickItem *item = test::firstShownNamed(window->contentItem(), name);
        return item ? item->property("text").toString() : QString();
    }
    // The page drawn again after a change, the rows that left gone.
    static void settle()
    {
        // The first call lets the bindings and the list react. Objects given to deleteLater may
        // outlast it, so their deletion is sent explicitly; otherwise a row that has left could
        // still be found by name.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool showsItem(const QString &name) const { return test::firstShownNamed(window->contentItem(), name); }

    test::TempFolder home;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<SearchViewModel> page;
    std::unique_ptr<QQuickWindow> window;
    // Borrowed: the window owns the view, so this pointer is valid only as long as the window is.
    QQuickItem *content = nullptr;
    // Dolphin by default, since the page offers its file manager button only for an application
    // that can take the search.
    QString folderApplication = u"org.kde.dolphin.desktop"_s;
    QStringList started;
};

} // namespace

// Searching outranks both the hit count and the style: three hits in a running search still read
// "Looking…". The indexing sentence is added to whichever caption was chosen.
TEST(SearchViewRules, CaptionsByteForByte)
{
    const struct
    {
        qsizetype hits;
        bool searching;
        SearchStyle style;
        // Files read so far and files in all; the caption shows the difference, so 40 of 100 gives
        // "60 files". The 1234 case also pins that no thousands separator is put in.
        std::optional<IndexProgress> indexing;
        QString caption;
    } cases[] = {
        {0, false, SearchStyle::smart, std::nullopt, smartNone},
        {0, true, SearchStyle::smart, std::nullopt, u"Looking\u2026"_s},
        {3, true, SearchStyle::classic, std::nullopt, u"Looking\u2026"_s},
        {3, false, SearchStyle::smart, std::nullopt, smartHits},
        {3, false, SearchStyle::classic, std::nullopt, classicHits},
        {0, false, SearchStyle::classic, std::nullopt, classicNone},
        {3, false, SearchStyle::smart, IndexProgress{40, 100},
         smartHits + u" Still reading 60 files, so more may appear."_s},
        {0, true, SearchStyle::classic, IndexProgress{0, 1234},
         u"Looking\u2026 Still reading 1234 files, so more may appear."_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SearchViewModel::caption(c.hits, c.searching, c.style, c.indexing), c.caption)
            << c.caption.toStdString();
}

// The cases pair up to show what each field changes. Without hits, "lease" is titled "Nothing
// about", but a running search alone turns that into "Files about", so the page doesn't deny files
// it is still looking for.
TEST(SearchViewRules, TitleAndCaptionFollowTheAnswerAndTheCommand)
{
    const struct
    {
        SearchShown shown;
        // "%@" marks the place of the question. An empty template means that the title is the
        // question alone, as for questions and commands.
        QString titleTemplate;
        // False only in the two cases where an answer is awaited or given and there are no hits;
        // two hits beside a pending answer bring the caption back.
        bool captionShown;
    } cases[] = {
        {{.question = u"lease"_s}, u"Nothing about %@"_s, true},
        {{.question = u"lease"_s, .searching = true}, u"Files about %@"_s, true},
        {{.question = u"lease"_s, .hits = bills(1)}, u"Files about %@"_s, true},
        // A question being answered without hits: the question alone, and no caption.
        {{.question = u"when does the lease end?"_s, .answering = true}, QString(), false},
        {{.question = u"when does the lease end?"_s, .answer = FileQuestions::Answer{u"In May."_s, {}}},
         QString(),
         false},
        {{.question = u"when does the lease end?"_s, .hits = bills(2), .answering = true}, QString(), true},
        {{.question = u"move invoices to Taxes"_s, .command = true}, QString(), true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SearchViewModel::titleTemplate(c.shown), c.titleTemplate) << c.shown.question.toStdString();
        EXPECT_EQ(SearchViewModel::captionShown(c.shown), c.captionShown) << c.shown.question.toStdString();
    }
}

// The second argument is the number of sources. A text needs no note, whatever the count; without
// a text, two sources lead to "may have the answer" and none to "None of your files says."
TEST(SearchViewRules, AnEmptyAnswerSaysWhy)
{
    EXPECT_EQ(SearchViewModel::answerNote(u"In May."_s, 2), QString());
    EXPECT_EQ(SearchViewModel::answerNote(QString(), 2),
              u"These files may have the answer, but Quillory couldn\u2019t find it written in them, so it won\u2019t "
              u"guess. Have a look:"_s);
    EXPECT_EQ(SearchViewModel::answerNote(QString(), 0), u"None of your files says."_s);
}

// The model's answer, come through the search entry: its sources are the card's chips, in order, and an empty text
// says whether the files may hold it.
TEST(SearchViewAnswers, TheAnswersSourcesReachTheCardsChips)
{
    const FileUrl lease = FileUrl::fromPath(u"/home/ann/Lease.pdf"_s);
    const FileUrl notice = FileUrl::fromPath(u"/home/ann/Letters/Notice to quit.txt"_s);
    const struct
    {
        // The first case lists the notice before the lease, against the order of their names, so
        // chips that were sorted would fail.
        FileQuestions::Answer answer;
        QStringList chips;
        QString note;
    } cases[] = {
        {{QString(), {notice, lease}}, {u"Notice to quit.txt"_s, u"Lease.pdf"_s}, mayHaveIt},
        {{QString(), {}}, {}, u"None of your files says."_s},
        {{u"On 31 May."_s, {lease}}, {u"Lease.pdf"_s}, QString()},
    };
    for (const auto &c : cases) {
        test::TempFolder home;
        test::FakeClock clock;
        auto services = AppModel::Services::test(home.filePath(u"profile"_s));
        services.search = std::make_shared<Answering>(c.answer);
        services.pause = clock.pause();
        services.modelStatus = [] { return ModelStatus::ready; };
        AppModel model(std::move(services));
        // Empty page services are enough, as this test never goes to the file manager.
        SearchViewModel page(ScreenParts::search(model), {});
        model.searchEntry().setSearchText(u"when does the lease end?"_s);
        // The card waits from the moment of typing, before the first pause has ended, and shows no
        // chips until the answer is there.
        EXPECT_TRUE(page.answerWaiting());
        EXPECT_TRUE(page.answerSources().isEmpty());
        clock.tick(); // the search
        // Attached between the two ticks, so what it hears comes from the answer and not from the
        // search.
        QSignalSpy changed(&page, &SearchViewModel::changed);
        clock.tick(); // the question
        ASSERT_FALSE(changed.isEmpty()) << c.note.toStdString();
        EXPECT_FALSE(page.answerWaiting());
        EXPECT_EQ(chipNames(page.answerSources()), c.chips) << c.note.toStdString();
        EXPECT_EQ(page.answerText(), c.answer.text);
        EXPECT_EQ(page.answerNote(), c.note);
        // Calling first() on an empty list is not allowed, and the second case has no sources.
        if (!c.chips.isEmpty())
            EXPECT_EQ(page.answerSources().first().toMap().value(u"url"_s).toUrl(),
                      QUrl::fromLocalFile(c.answer.sources.first().path()));
    }
}

// A change tells only what reads it: a new search style tells the title and the caption as the same hits are found
// again, while the rows, the question, the understood words and the answer hear nothing.
TEST(SearchViewAnswers, AStyleChangeLeavesTheRowsAlone)
{
    test::TempFolder home;
    test::FakeClock clock;
    auto services = AppModel::Services::test(home.filePath(u"profile"_s));
    services.search = std::make_shared<Finding>(bills(3));
    services.pause = clock.pause();
    AppModel model(std::move(services));
    SearchViewModel page(ScreenParts::search(model), {});
    model.searchEntry().setSearchText(u"electricity bill"_s);
    clock.tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.searchEntry().searching(); }, test::patience()));
    // The rows must be there before the spies are attached; otherwise their first arrival would
    // count as a change.
    ASSERT_EQ(page.hits()->count(), 3);

    QSignalSpy caption(&page, &SearchViewModel::captionChanged);
    QSignalSpy title(&page, &SearchViewModel::titleChanged);
    // QSignalSpy can't be copied, so the list holds shared pointers to the spies.
    QList<std::shared_ptr<QSignalSpy>> silent;
    // The three signals can share one list because their member pointers have the same type; the
    // model's signals differ in their parameters and are added one by one below.
    for (const auto signal :
         {&SearchViewModel::questionChanged, &SearchViewModel::understoodChanged, &SearchViewModel::answerChanged})
        silent.append(std::make_shared<QSignalSpy>(&page, signal));
    silent.append(std::make_shared<QSignalSpy>(page.hits(), &QAbstractItemModel::dataChanged));
    silent.append(std::make_shared<QSignalSpy>(page.hits(), &QAbstractItemModel::rowsInserted));
    silent.append(std::make_shared<QSignalSpy>(page.hits(), &QAbstractItemModel::rowsRemoved));
    silent.append(std::make_shared<QSignalSpy>(page.hits(), &QAbstractItemModel::modelReset));
    // Starts a new search for the same text. Finding ignores the style and returns equal hits, so
    // the rows have no reason to change.
    model.preferences().setSearchStyle(SearchStyle::classic);
    clock.tick();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model.searchEntry().searching(); }, test::patience()));
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(page.caption(), classicHits);
    // A reset or a remove and insert of equal rows would also end with three hits, which is why
    // the signals are checked and not just the count.
    for (const auto &spy : silent)
        EXPECT_TRUE(spy->isEmpty()) << spy->signal().toStdString();
    EXPECT_EQ(page.hits()->count(), 3);
}

// Each row starts 35 ms after the one before it, up to position 12: 12 × 35 = 420. Positions count
// from 0, so that is the thirteenth row, and later rows share its delay instead of making a long
// list wait.
TEST(SearchViewRules, RowDelaysStopAtTheThirteenthRow)
{
    const std::pair<int, int> cases[] = {{0, 0}, {1, 35}, {2, 70}, {12, 420}, {13, 420}, {19, 420}, {499, 420}};
    for (const auto &[position, delay] : cases)
        EXPECT_EQ(SearchViewModel::rowDelayMilliseconds(position), delay) << position;
}

TEST(SearchViewRules, RowsShowThreeReasonsTheFolderAndOtherForNoCategory)
{
    // A hit with nothing optional but a moment and an upcoming title, to show what the row says in
    // place of the missing fields.
    SearchHit bare = hitAt(u"/home/ann/Music/Talk.m4a"_s, {}, 95);
    bare.item.summary.clear();
    bare.item.category.reset();
    bare.item.upcoming = u"Team Talk"_s;
    // Five reasons go in and the first three come out, in their order.
    const auto rows = SearchViewModel::rows(
        {hitAt(u"/home/ann/Documents/Bills/Bill.pdf"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}), bare});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][u"reasons"_s].toStringList(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    EXPECT_EQ(rows[0][u"folder"_s].toString(), u"Bills"_s);
    EXPECT_EQ(rows[0][u"category"_s].toString(), u"invoice"_s);
    // -1 stands for no moment, which keeps it apart from 0, a real position at the very start.
    EXPECT_EQ(rows[0][u"moment"_s].toDouble(), -1);
    // The key is the file's URL; the drawn row's item name is the same text after "hit:".
    EXPECT_EQ(rows[0][u"key"_s].toString(), u"file:///home/ann/Documents/Bills/Bill.pdf"_s);
    EXPECT_EQ(rows[1][u"name"_s].toString(), u"Talk.m4a"_s);
    EXPECT_EQ(rows[1][u"summary"_s].toString(), QString());
    EXPECT_EQ(rows[1][u"category"_s].toString(), u"other"_s);
    EXPECT_EQ(rows[1][u"upcoming"_s].toString(), u"Team Talk"_s);
    EXPECT_EQ(rows[1][u"moment"_s].toDouble(), 95);
    // The second row is at position 1, so its delay is 1 × 35.
    EXPECT_EQ(rows[1][u"delay"_s].toInt(), 35);
}

TEST(FileManagerSearchRules, DolphinTakesTheQuestionAsOneArgumentOthersTakeNone)
{
    // Contains characters that mean something in a URL: "&" and "=" separate fields, "#" starts a
    // fragment and "%" an escape. Left unescaped, any of them could cut or change the question.
    const QString question = u"rent & bills = 100% #2 \u201cflat\u201d"_s;
    const auto dolphin = FileManagerSearch::launch(u"org.kde.dolphin.desktop"_s, question, u"/home/ann"_s);
    ASSERT_TRUE(dolphin);
    EXPECT_EQ(dolphin->program, u"dolphin"_s);
    ASSERT_EQ(dolphin->arguments.size(), 2);
    const QString address = dolphin->arguments.last();
    EXPECT_TRUE(address.startsWith(u"filenamesearch:?search="_s));
    // Takes everything after the first "?", the query part of the address, so that its fields can
    // be read back.
    const QUrlQuery fields(address.section(u'?', 1));
    // Full decoding has to return the question exactly as it went in, quotes and spaces included.
    EXPECT_EQ(fields.queryItemValue(u"search"_s, QUrl::FullyDecoded), question);
    EXPECT_EQ(fields.queryItemValue(u"url"_s, QUrl::FullyDecoded), u"file:///home/ann"_s);
    EXPECT_EQ(fields.queryItems().size(), 3);
    // The empty name is the case of no known folder application; like the other file managers it
    // yields no launch at all, rather than one without the search.
    for (const QString &other : {u"org.gnome.Nautilus.desktop"_s, u"nemo.desktop"_s, QString()})
        EXPECT_FALSE(FileManagerSearch::launch(other, question, u"/home/ann"_s)) << other.toStdString();
}

TEST_F(SearchViewTest, SearchInFileManagerSendsTheTrimmedQuestion)
{
    page->showFixed({.question = u"uber receipt"_s});
    EXPECT_TRUE(page->canSearchInFileManager());
    page->searchInFileManager();
    // One program and its two arguments, so the address is at index 2.
    ASSERT_EQ(started.size(), 3);
    EXPECT_EQ(started[0], u"dolphin"_s);
    EXPECT_EQ(QUrlQuery(started[2].section(u'?', 1)).queryItemValue(u"search"_s, QUrl::FullyDecoded),
              u"uber receipt"_s);

    // GNOME Files takes no search address: no button, and nothing started.
    folderApplication = u"org.gnome.Nautilus.desktop"_s;
    // A second page whose application is GNOME Files from the start. It records into the same
    // list, so the count of three below would grow if anything were started.
    SearchViewModel::Services services;
    services.folderApplication = [this] { return folderApplication; };
    services.fileManager.start = [this](const QString &program, const QStringList &) {
        started.append(program);
        return true;
    };
    SearchViewModel gnome(ScreenParts::search(*model), services);
    EXPECT_FALSE(gnome.canSearchInFileManager());
    // Called although the button would be hidden: the method itself has to do nothing too.
    gnome.searchInFileManager();
    EXPECT_EQ(started.size(), 3);
}

TEST_F(SearchViewTest, RowsOpenTheViewerAtTheirMomentOrFromTheStart)
{
    const QList<SearchHit> hits{hitAt(u"/home/ann/a.pdf"_s), hitAt(u"/home/ann/Talk.m4a"_s, {}, 95)};
    page->showFixed({.question = u"talk"_s, .hits = hits});
    // With no preview open this yields an empty Previewing, so a missing preview fails the
    // comparison instead of reading an empty optional.
    const auto previewed = [this] { return model->closerLooks().previewing().value_or(Previewing()); };
    // With false the viewer opens at the hit's moment, 95; with true, as below, the same row opens
    // from the start. Both times the viewer gets all the hits to step through, not just the one
    // opened.
    page->open(1, false);
    EXPECT_EQ(previewed().shownUrl(), QUrl::fromLocalFile(u"/home/ann/Talk.m4a"_s));
    EXPECT_EQ(previewed().at, 95);
    EXPECT_EQ(previewed().count(), 2);
    page->open(1, true);
    EXPECT_FALSE(previewed().at);
    EXPECT_EQ(page->among(),
              (QList<QUrl>{QUrl::fromLocalFile(u"/home/ann/a.pdf"_s), QUrl::fromLocalFile(u"/home/ann/Talk.m4a"_s)}));
}

TEST_F(SearchViewTest, ASecondaryClickOpensTheFileMenu)
{
    // The upper-case extension has to survive into the row's name and the menu's address
    // unchanged.
    page->showFixed({.question = u"scan"_s, .hits = {hitAt(u"/home/ann/Scan.PDF"_s), hitAt(u"/home/ann/b.txt"_s)}});
    ASSERT_TRUE(show());
    QQuickItem *row = test::firstShownNamed(window->contentItem(), u"hit:file:///home/ann/Scan.PDF"_s);
    ASSERT_TRUE(row);
    // Mouse events take window coordinates, so a point inside the row is mapped to the scene
    // first.
    QTest::mouseClick(window.get(), Qt::RightButton, {}, row->mapToScene(QPointF(200, 20)).toPoint());
    QObject *menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Looked up again on each round, since the menu may not exist until the click has been
            // handled.
            menu = row->findChild<QObject *>(u"searchRowMenu"_s);
            return menu && menu->property("opened").toBool();
        },
        test::patience()));
    EXPECT_EQ(menu->property("url").toUrl(), QUrl::fromLocalFile(u"/home/ann/Scan.PDF"_s));
    // The menu is given both hits, though only one row was clicked.
    EXPECT_EQ(menu->property("among").toList().size(), 2);
    EXPECT_TRUE(test::firstShownNamed(window->contentItem(), u"lookForDocuments"_s));
}

TEST_F(SearchViewTest, AChipOpensItsFileAmongTheAnswersSources)
{
    const FileUrl lease = FileUrl::fromPath(u"/home/ann/Lease.pdf"_s);
    const FileUrl notice = FileUrl::fromPath(u"/home/ann/Letters/Notice to quit.txt"_s);
    // Three hits but two sources, neither of them a hit, so the list handed to the viewer shows
    // which of the two it came from.
    page->showFixed({.question = u"when does the lease end?"_s,
                     .hits = bills(3),
                     .answer = FileQuestions::Answer{QString(), {lease, notice}}});
    ASSERT_TRUE(show());
    EXPECT_FALSE(showsItem(u"answerText"_s));
    EXPECT_EQ(textOf(u"answerNote"_s), mayHaveIt);
    EXPECT_EQ(SearchViewModel::texts().value(u"lookAtIt"_s), u"Look at it"_s);
    // The chip's item name carries the full URL, so files of the same name in different folders
    // stay distinct; the name it displays is the file's alone.
    QQuickItem *chip = test::firstShownNamed(window->contentItem(), u"source:"_s + notice.toUrlText());
    ASSERT_TRUE(chip);
    EXPECT_EQ(test::firstShownNamed(chip, u"sourceName"_s)->property("text").toString(), u"Notice to quit.txt"_s);
    QTest::mouseClick(window.get(), Qt::LeftButton, {},
                      chip->mapToScene(QPointF(chip->width() / 2, chip->height() / 2)).toPoint());
    const Previewing previewed = model->closerLooks().previewing().value_or(Previewing());
    EXPECT_EQ(previewed.url, notice);
    EXPECT_EQ(previewed.among, (QList<FileUrl>{lease, notice})); // the answer's sources, not the hits
    // A source is just a file without a moment, so the viewer opens it from the start.
    EXPECT_FALSE(previewed.at);

    // No sources: no strip.
    page->showFixed({.question = u"when does the lease end?"_s, .answer = FileQuestions::Answer{}});
    // The chips of the previous answer have to be gone before the strip is looked for.
    settle();
    EXPECT_FALSE(showsItem(u"answerSources"_s));
    EXPECT_EQ(textOf(u"answerNote"_s), u"None of your files says."_s);
}

// Goes through the entry instead of showFixed: line breaks and tabs around the word are dropped,
// and the reading line quotes the trimmed text.
TEST_F(SearchViewTest, FollowsTheSearchEntryTrimmed)
{
    model->searchEntry().setSearchText(u"  \n lease  \t"_s);
    EXPECT_EQ(page->question(), u"lease"_s);
    EXPECT_EQ(page->readingLine(), u"Reading the files about \u201clease\u201d\u2026"_s);
}

// Takes one window through four states in turn: hits, no hits, a pending answer and a finished
// one. Each showFixed replaces the whole state, so fields it leaves out, such as the understood
// words, go back to their defaults and their items must vanish.
TEST_F(SearchViewTest, DrawsHitsNoHitsAndTheAnswerCard)
{
    page->showFixed({.question = u"electricity bill"_s,
                     .hits = bills(8),
                     .understood = {u"bill"_s, u"electricity"_s},
                     .style = SearchStyle::smart,
                     .indexing = IndexProgress{40, 100}});
    ASSERT_TRUE(show());
    EXPECT_EQ(textOf(u"caption"_s), smartHits + u" Still reading 60 files, so more may appear."_s);
    EXPECT_TRUE(
        showsItem(u"hit:"_s + FileUrl::fromPath(u"/home/ann/Documents/Bills/Electricity Bill 1.pdf"_s).toUrlText()));
    // Counts the list's entries, not the drawn rows, as a list may create only those near the
    // visible part.
    EXPECT_EQ(test::firstShownNamed(window->contentItem(), u"results"_s)->property("count").toInt(), 8);
    EXPECT_TRUE(showsItem(u"understood"_s));
    EXPECT_TRUE(showsItem(u"searchInFileManager"_s));
    EXPECT_FALSE(showsItem(u"answerCard"_s));
    // The environment is taken from the view itself, so the switch between light and dark reaches
    // the items being drawn.
    test::drawInBothLooks(*window, *test::environmentOf(content), u"search-hits"_s);

    page->showFixed({.question = u"selfies from March"_s});
    settle();
    EXPECT_EQ(textOf(u"caption"_s), smartNone);
    EXPECT_FALSE(showsItem(u"understood"_s));
    EXPECT_EQ(test::firstShownNamed(window->contentItem(), u"results"_s)->property("count").toInt(), 0);
    test::drawInBothLooks(*window, *test::environmentOf(content), u"search-no-hits"_s);

    page->showFixed({.question = u"when does the lease end?"_s, .answering = true});
    settle();
    EXPECT_TRUE(showsItem(u"answerCard"_s));
    EXPECT_TRUE(showsItem(u"answerRing"_s));
    EXPECT_EQ(textOf(u"readingLine"_s), u"Reading the files about \u201cwhen does the lease end?\u201d\u2026"_s);
    // No hits and a pending answer: the card stands alone, as the caption rule above has it.
    EXPECT_FALSE(showsItem(u"caption"_s));

    // One source is also among the hits and the other is not; the chips come from the answer
    // either way.
    page->showFixed({.question = u"when does the lease end?"_s,
                     .hits = bills(2),
                     .answer = FileQuestions::Answer{
                         u"The lease ends on 31 May 2026, with three months\u2019 notice."_s,
                         {bills(2)[1].id(), FileUrl::fromPath(u"/home/ann/Documents/Lease/Tenancy Agreement.pdf"_s)}}});
    settle();
    EXPECT_FALSE(showsItem(u"answerRing"_s));
    EXPECT_EQ(textOf(u"answerText"_s), u"The lease ends on 31 May 2026, with three months\u2019 notice."_s);
    // A given answer needs no note, so the item is either hidden or empty; textOf gives the same
    // for both.
    EXPECT_EQ(textOf(u"answerNote"_s), QString());
    EXPECT_TRUE(showsItem(u"source:"_s + bills(2)[1].id().toUrlText()));
    EXPECT_EQ(textOf(u"answerFootnote"_s), u"Answered on this computer by the local language model, only from what "
                                           u"the files say. Figures are checked against them."_s);
    test::drawInBothLooks(*window, *test::environmentOf(content), u"search-answer"_s);
}
