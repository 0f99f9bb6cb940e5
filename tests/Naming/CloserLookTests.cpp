// The engine value's model tests: a wanted name, a model that can be asked or shown the file, known documents, what
// the rules settle alone and whether a first answer wants a closer look.
#include "LanguageModel/Engine.h"
#include "Naming/Pellamer.h"
#include "NamingFacts.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace pellam;
using namespace pellam::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Exactly 41 characters, a layout the known-document reader knows; one character less is 40.
const QString uberReceipt = u"Uber\nTotal ₹245.00\nBill date: 12 May 2024"_s;
// The day has one digit instead of two, so this receipt falls one character short of its twin
// while saying the same thing, and length is the only difference a test can react to.
const QString shortUberReceipt = u"Uber\nTotal ₹245.00\nBill date: 2 May 2024"_s;
// Long enough to count as text but with nothing that points to a kind of paper, so the rules stay
// unsure and the question reaches the model.
const QString unsurePaper = u"The quick brown fox jumps over the lazy dog near the river bank."_s;
// Its wording is enough for the rules to be sure of the kind, which makes it the counterpart of
// the unsure text above.
const QString invoiceText = u"Invoice\nInvoice number: 42\nAmount due: 10.00"_s;

Pellamer engine(PellamSettings settings = {})
{
    // Lessons are empty, so an outcome depends only on the settings, the file and the model state
    // that a test sets up.
    return Pellamer(std::move(settings), Lessons());
}

FileContent speaking(double speech, bool heard = false)
{
    // Only the speech share varies and the other measures stay at zero, so a row that wants a look
    // does so because of speech. Setting heard marks that speech as already transcribed.
    FileContent content;
    content.sounds = Soundscape{speech, 0, 0, {}};
    content.heard = heard;
    return content;
}

// A recipe card photographed as a plain picture, which the rules' picture title names by its own writing.
FileContent recipeCard()
{
    // The paper flag stays unset here; a test that needs a photographed paper sets it on its own
    // copy.
    FileContent card = withText(u"Lemon Cake\nServes 4\nIngredients\n2 cups flour\n1 tbsp sugar\n"_s);
    card.imageLabels = {u"food"_s, u"cake"_s};
    return card;
}

EngineContext replaying(std::optional<ModelAnswer> answer, bool modelOn)
{
    // The two arguments are independent: an empty answer means the recorded run got none, even if
    // its model was on. Tests use both mixed pairs to tell readiness from being on.
    EngineContext context;
    context.replay = std::make_shared<const EngineReplay>(std::move(answer), modelOn);
    return context;
}

} // namespace

TEST(CloserLook, TheVersionsAreThoseOfStoredReadingsAndAnswers)
{
    // Both numbers are pinned, so changing either constant fails here until this test is changed
    // along with it.
    EXPECT_EQ(Engine::version, 8);
    EXPECT_EQ(Engine::reading, 8);
}

TEST(CloserLook, SpeechNeverTranscribedWantsALookEvenWithTheModelOff)
{
    // The override lasts as long as this object, so it has to be declared before the calls that
    // depend on it and stay in scope for all of them.
    const ScopedModel off(false);
    const Pellamer pellamer = engine();
    const struct
    {
        const char *why;
        QString name;
        FileContent content;
        // The threshold includes its own value: 0.03 wants a look and 0.029 does not. Below it the
        // ordinary question about the model remains, and the model is off here.
        bool wants;
    } cases[] = {
        {"speech at the threshold", u"memo.m4a"_s, speaking(0.03), true},
        {"a video's untranscribed speech", u"clip.mp4"_s, speaking(0.5), true},
        {"speech just below it: the model is off", u"memo.m4a"_s, speaking(0.029), false},
        {"speech already heard", u"memo.m4a"_s, speaking(0.8, true), false},
        {"no sounds measured", u"memo.m4a"_s, FileContent(), false},
        {"a paper does not speak", u"notes.pdf"_s, speaking(0.8), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pellamer.wantsCloserLook(factsFor(c.name), c.content, {}), c.wants) << c.why;

    // Words missed while reading are a second reason that holds with the model off, even though
    // some text was found.
    FileContent missed = withText(u"Total"_s);
    missed.wordsMissed = true;
    EXPECT_TRUE(pellamer.wantsCloserLook(factsFor(u"scan.pdf"_s), missed, {}));
}

TEST(CloserLook, WhatTheRulesKnowNeverWantsALook)
{
    // The model is on and can see, so a refusal below comes from what the rules know and not from
    // a model that is unavailable.
    const ScopedModel on(true, true);
    const Pellamer pellamer = engine();
    // This is the control: the same name and text do want a look. The e-book and archive rows
    // change only the extension and the locked row only the flag, so that one change must explain
    // each refusal.
    ASSERT_TRUE(pellamer.wantsCloserLook(factsFor(u"Document.pdf"_s), withText(unsurePaper), {}));

    FileContent locked = withText(unsurePaper);
    locked.locked = true;
    const struct
    {
        const char *why;
        QString name;
        FileContent content;
    } cases[] = {
        {"a known document", u"Document.pdf"_s, withText(uberReceipt)},
        {"an e-book", u"Document.epub"_s, withText(unsurePaper)},
        {"an archive", u"Document.zip"_s, withText(unsurePaper)},
        {"a locked paper", u"Document.pdf"_s, locked},
        {"nothing read and nothing to look at", u"Document.pdf"_s, FileContent()},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(pellamer.wantsCloserLook(factsFor(c.name), c.content, {})) << c.why;
}

TEST(CloserLook, AModelThatCannotBeAskedIsNotAsked)
{
    const FileFacts paper = factsFor(u"Document.pdf"_s);
    const FileContent content = withText(unsurePaper);
    {
        // The inner block ends this override before the next one is made, so the two model states
        // do not overlap.
        const ScopedModel off(false);
        EXPECT_FALSE(engine().modelReady({}));
        EXPECT_FALSE(engine().modelOn({}));
        EXPECT_FALSE(engine().wantsCloserLook(paper, content, {}));
    }
    const ScopedModel on(true);
    EXPECT_TRUE(engine().modelReady({}));
    // The model is still available at this point, so these three refusals show that the user's
    // setting alone is enough to rule it out.
    PellamSettings noModel;
    noModel.useAppleIntelligence = false;
    EXPECT_FALSE(engine(noModel).modelReady({}));
    EXPECT_FALSE(engine(noModel).modelOn({}));
    EXPECT_FALSE(engine(noModel).wantsCloserLook(paper, content, {}));

    // A replay answers for the model: ready exactly when it recorded an answer, on as the recorded run was.
    const EngineContext recorded = replaying(ModelAnswer{Judgement(), std::nullopt, true}, false);
    // The replay outweighs the setting that has just refused the live model. The next two lines
    // separate the answers: the model counts as off, as recorded, yet a closer look is wanted
    // because that follows readiness.
    EXPECT_TRUE(engine(noModel).modelReady(recorded));
    EXPECT_FALSE(engine(noModel).modelOn(recorded));
    EXPECT_TRUE(engine(noModel).wantsCloserLook(paper, content, recorded));
    const EngineContext unrecorded = replaying(std::nullopt, true);
    // The opposite mix: the live model and the settings would both allow asking, but a replay with
    // no answer is not ready, so no look is wanted although the model counts as on.
    EXPECT_FALSE(engine().modelReady(unrecorded));
    EXPECT_TRUE(engine().modelOn(unrecorded));
    EXPECT_FALSE(engine().wantsCloserLook(paper, content, unrecorded));
}

TEST(CloserLook, OnlyPicturesCanBeShownToAModelThatSees)
{
    const FileFacts photo = factsFor(u"IMG_0001.jpg"_s);
    {
        // The second argument says whether the model can see; with it false, even a picture cannot
        // be shown.
        const ScopedModel blind(true, false);
        EXPECT_FALSE(Pellamer::canLook(photo, {}));
    }
    const ScopedModel sees(true, true);
    EXPECT_TRUE(Pellamer::canLook(photo, {}));
    EXPECT_FALSE(Pellamer::canLook(factsFor(u"scan.pdf"_s), {}));
    EXPECT_FALSE(Pellamer::canLook(factsFor(u"noextension"_s), {}));
    EXPECT_FALSE(Pellamer::canLook(photo, replaying(std::nullopt, true)));
    // Having an answer is what counts, not what is in it: both optionals are empty here and the
    // picture can still be shown, while the line above has no answer at all and is refused.
    EXPECT_TRUE(Pellamer::canLook(photo, replaying(ModelAnswer{std::nullopt, std::nullopt, false}, true)));
}

TEST(CloserLook, APictureNamedByItsOwnWritingAsksOnlyWhenTold)
{
    const ScopedModel on(true, true);
    const Pellamer pellamer = engine();
    const FileFacts photo = factsFor(u"IMG_4410.jpg"_s);
    // The next checks each change one thing from this settled case: the paper flag, then the file
    // type.
    ASSERT_TRUE(Pellamer::settledPicture(photo, recipeCard(), {}));
    FileContent paperPhoto = recipeCard();
    paperPhoto.paper = true;
    EXPECT_FALSE(Pellamer::settledPicture(photo, paperPhoto, {}));
    EXPECT_FALSE(Pellamer::settledPicture(factsFor(u"Lemon.pdf"_s), recipeCard(), {}));
    // A card that says only that it is a recipe tells nothing of its own.
    FileContent anyRecipe = withText(u"Recipe\nIngredients\n2 cups flour\n1 tbsp sugar\n"_s);
    EXPECT_FALSE(Pellamer::settledPicture(photo, anyRecipe, {}));

    const struct
    {
        std::optional<QByteArray> askSettled;
        // Only the exact value "1" makes a settled picture ask; "true" and "0" behave like an
        // unset variable.
        bool wants;
    } cases[] = {{std::nullopt, false}, {"1", true}, {"true", false}, {"0", false}};
    for (const auto &c : cases) {
        const ScopedVariable variable("QUILLORY_ASK_SETTLED", c.askSettled);
        // A new trace for each case keeps lines from an earlier case out of the check below.
        EngineContext traced;
        traced.trace = std::make_shared<EngineTrace>();
        EXPECT_EQ(pellamer.wantsCloserLook(photo, recipeCard(), traced), c.wants)
            << c.askSettled.value_or("(unset)").toStdString();
        // The rules' picture title leaves its own line first.
        const QStringList lines = traced.trace->lines();
        // The line must appear exactly when no look is wanted, so the trace gives the reason for
        // the refusal and stays silent when the model is asked.
        EXPECT_EQ(lines.contains(u"settled by its own writing: no model"_s), !c.wants);
    }
}

TEST(CloserLook, AThemelessPhotoWantsALookOnlyFromAModelThatSeesForThemeFolders)
{
    PellamSettings keepNames;
    // With renaming off, an unclear name cannot be the reason for a look, which leaves the missing
    // theme as the only one.
    keepNames.renameFiles = false;
    FileContent themeless;
    themeless.imageLabels = {u"blur"_s};
    FileContent dog;
    dog.imageLabels = {u"dog"_s, u"animal"_s};
    // These two checks secure the premise: the blur label gives no theme, while dog and animal do.
    ASSERT_FALSE(Theme::of(themeless.imageLabels, {}, 0, 0));
    ASSERT_TRUE(Theme::of(dog.imageLabels, {}, 0, 0));
    const FileFacts photo = factsFor(u"IMG_0001.jpg"_s);

    const ScopedModel sees(true, true);
    EXPECT_TRUE(engine(keepNames).wantsCloserLook(photo, themeless, {}));
    EXPECT_FALSE(engine(keepNames).wantsCloserLook(photo, dog, {}));
    // This copy and the next one each switch off a single setting, showing that sorting by theme
    // and sorting into folders are both required.
    PellamSettings noThemes = keepNames;
    noThemes.sortByTheme = false;
    EXPECT_FALSE(engine(noThemes).wantsCloserLook(photo, themeless, {}));
    PellamSettings noFolders = keepNames;
    noFolders.sortIntoFolders = false;
    EXPECT_FALSE(engine(noFolders).wantsCloserLook(photo, themeless, {}));

    // This override is made while the earlier one is still alive and takes its place; the two are
    // undone in reverse order at the end of the test.
    const ScopedModel blind(true, false);
    EXPECT_FALSE(engine(keepNames).wantsCloserLook(photo, themeless, {}));
}

TEST(CloserLook, KindsFixedByTypeAskOnlyForVideosOfUnsureKind)
{
    const ScopedModel on(true);
    PellamSettings keepNames;
    // Renaming is off so that only doubt about the kind can lead to a question.
    keepNames.renameFiles = false;
    const Pellamer pellamer = engine(keepNames);
    FileContent subtitled;
    subtitled.subtitles = u"Hello there"_s;
    // Both videos carry the same subtitles. The plain name leaves the kind open, while the next
    // one settles it by name and is not asked about.
    EXPECT_TRUE(pellamer.wantsCloserLook(factsFor(u"clip.mp4"_s), subtitled, {}));
    EXPECT_FALSE(pellamer.wantsCloserLook(factsFor(u"Minecraft_Lets-Play_Part_3.mp4"_s), subtitled, {}));
    EXPECT_FALSE(pellamer.wantsCloserLook(factsFor(u"song.mp3"_s), withText(u"Lyrics"_s), {}));
    EXPECT_FALSE(pellamer.wantsCloserLook(factsFor(u"tool.py"_s), withText(unsurePaper), {}));

    // Any other file asks when the rules are unsure of its kind.
    EXPECT_TRUE(pellamer.wantsCloserLook(factsFor(u"scan.pdf"_s), withText(unsurePaper), {}));
    EXPECT_FALSE(pellamer.wantsCloserLook(factsFor(u"scan.pdf"_s), withText(invoiceText), {}));
}

TEST(CloserLook, ANameIsWantedWhenRenamingAndTheNameIsUnclear)
{
    PellamSettings every;
    every.onlyUnclearNames = false;
    PellamSettings none;
    none.renameFiles = false;
    const FileFacts clear = factsFor(u"Lease agreement Smith 2024.pdf"_s);
    const FileFacts unclear = factsFor(u"IMG_4410.jpg"_s);
    // The name is as readable as the clear one, but the last argument marks a screenshot, and that
    // alone makes a new name wanted.
    const FileFacts screenshot = factsFor(u"Lease agreement Smith 2024.png"_s, {}, true);

    EXPECT_FALSE(engine().wantsName(clear));
    EXPECT_TRUE(engine().wantsName(unclear));
    EXPECT_TRUE(engine().wantsName(screenshot));
    EXPECT_TRUE(engine(every).wantsName(clear));
    EXPECT_FALSE(engine(none).wantsName(unclear));
    // Switching renaming off wins over both reasons, the unclear name and the screenshot.
    EXPECT_FALSE(engine(none).wantsName(screenshot));
}

TEST(CloserLook, KnownDocumentsNeedEnoughTextAndAPaperType)
{
    // The lengths are checked first because the next lines depend on them: a picture needs 41
    // characters and is refused at 40, while a PDF is accepted at 40.
    ASSERT_EQ(uberReceipt.size(), 41);
    ASSERT_EQ(shortUberReceipt.size(), 40);
    EXPECT_EQ(Pellamer::known(factsFor(u"r.png"_s), withText(uberReceipt))->category, FileCategory::receipt);
    EXPECT_FALSE(Pellamer::known(factsFor(u"r.png"_s), withText(shortUberReceipt)));
    EXPECT_TRUE(Pellamer::known(factsFor(u"r.pdf"_s), withText(shortUberReceipt)));
    // The full receipt is long enough, so the video, the sound file and the name without an
    // extension are refused for their type alone.
    EXPECT_FALSE(Pellamer::known(factsFor(u"r.mp4"_s), withText(uberReceipt)));
    EXPECT_FALSE(Pellamer::known(factsFor(u"r.m4a"_s), withText(uberReceipt)));
    EXPECT_FALSE(Pellamer::known(factsFor(u"receipt"_s), withText(uberReceipt)));
    EXPECT_FALSE(Pellamer::known(factsFor(u"r.pdf"_s), FileContent()));
}

TEST(CloserLook, TheRulesSettleAPaperOnlyWhenEverythingAgrees)
{
    const QString invoice = u"ACME TRADING LTD\nTAX INVOICE\nInvoice number: 42\nInvoice date: 3 May 2024\n"
                            u"Amount due: 1,250.00\nPayment within 14 days"_s;
    const TempFolder folder;
    const auto models = [&](const QString &label, double probability) {
        // Each call overwrites the same file before building new models, so an assertion sees only
        // its own label and probability. The returned pointer is a temporary that lives until the
        // end of the full expression, long enough for the call that uses it.
        folder.write(u"PaperKinds.json"_s, paperKindModel(label, probability));
        return std::make_unique<PaperKinds::Models>(QStringList{folder.path()});
    };
    const FileFacts scan = factsFor(u"scan.pdf"_s);
    const FileContent content = withText(invoice);
    // The rules must be certain by themselves first; otherwise the refusals below could come from
    // their doubt instead of the paper model.
    ASSERT_EQ(Classifier::judge(scan, content).certainty, Classifier::Certainty::certain);

    // Certain rules are not enough. The paper model must name the same kind with enough
    // probability: 0.95 passes, 0.85 does not, and a confident "receipt" contradicts the rules.
    // Having no models settles nothing either.
    EXPECT_TRUE(Pellamer::settledWithoutModel(scan, content, *models(u"invoice"_s, 0.95)));
    EXPECT_FALSE(Pellamer::settledWithoutModel(scan, content, *models(u"invoice"_s, 0.85)));
    EXPECT_FALSE(Pellamer::settledWithoutModel(scan, content, *models(u"receipt"_s, 0.95)));
    EXPECT_FALSE(Pellamer::settledWithoutModel(scan, content, PaperKinds::Models({})));
    EXPECT_FALSE(Pellamer::settledWithoutModel(factsFor(u"scan.xlsx"_s), content, *models(u"invoice"_s, 0.95)));
    // A picture is refused until it is marked as a paper; the last check sets only that flag on
    // the same content and passes.
    EXPECT_FALSE(Pellamer::settledWithoutModel(factsFor(u"scan.jpg"_s), content, *models(u"invoice"_s, 0.95)));
    FileContent paperPhoto = content;
    paperPhoto.paper = true;
    EXPECT_TRUE(Pellamer::settledWithoutModel(factsFor(u"scan.jpg"_s), paperPhoto, *models(u"invoice"_s, 0.95)));
}
