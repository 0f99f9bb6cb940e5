// The engine value's model tests: whether a name is wanted, whether the model can be asked or shown the file, and
// whether a first answer is worth a closer look.
#include "Naming/Pellamer.h"

#include "Foundation/UnicodeText.h"
#include "Naming/BasicNamer.h"
#include "Naming/NameQuality.h"
#include "Naming/VideoKindRules.h"
#include "Platform/SystemLanguageModel.h"
#include "Records/ContentType.h"
#include "Understanding/Letterhead.h"
#include "Understanding/PaperKinds.h"
#include "Understanding/TypeCategories.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

constexpr double untranscribedSpeech = 0.03;
constexpr qsizetype fewestPictureCharacters = 41;
constexpr qsizetype fewestSettledCharacters = 60;
constexpr double settledPaperKind = 0.9;

bool conforms(const FileFacts &facts, const ContentType &group)
{
    return facts.type && facts.type->conforms(group);
}

bool isMedia(const FileFacts &facts)
{
    return conforms(facts, ContentType::audio()) || conforms(facts, ContentType::movie());
}

// A recording or video with speech that was never transcribed.
bool unheardSpeech(const FileFacts &facts, const FileContent &content)
{
    return isMedia(facts) && !content.heard && content.sounds && content.sounds->speech >= untranscribedSpeech;
}

} // namespace

bool Pellamer::wantsName(const FileFacts &facts) const
{
    if (!settings.renameFiles)
        return false;
    return !settings.onlyUnclearNames || facts.isScreenshot || NameQuality::isUnclear(facts.baseName);
}

bool Pellamer::modelReady(const Context &context) const
{
    if (context.replay)
        return context.replay->answer().has_value();
    return settings.useAppleIntelligence && SystemLanguageModel::current().available;
}

bool Pellamer::modelOn(const Context &context) const
{
    if (context.replay)
        return context.replay->modelOn();
    return modelReady(context);
}

bool Pellamer::canLook(const FileFacts &facts, const Context &context)
{
    if (!conforms(facts, ContentType::image()))
        return false;
    if (context.replay)
        return context.replay->answer().has_value();
    return SystemLanguageModel::current().seesPictures;
}

std::optional<KnownDocuments::Known> Pellamer::known(const FileFacts &facts, const FileContent &content)
{
    if (content.text.isEmpty() || !facts.type || isMedia(facts))
        return std::nullopt;
    if (conforms(facts, ContentType::image()) && graphemeCount(content.text) < fewestPictureCharacters)
        return std::nullopt;
    return KnownDocuments::recognize(content.text, facts.baseName);
}

bool Pellamer::settledWithoutModel(const FileFacts &facts, const FileContent &content,
                                   const PaperKinds::Models &paperKinds)
{
    if (Classifier::fixedCategory(facts) || Classifier::formatKind(facts))
        return false;
    if (conforms(facts, ContentType::image()) && content.paper != true)
        return false;
    if (graphemeCount(content.text) < fewestSettledCharacters)
        return false;
    const Classifier::Judgement reading = Classifier::judge(facts, content);
    if (reading.certainty != Classifier::Certainty::certain || reading.category == FileCategory::ticket)
        return false;
    const std::optional<PaperKinds::Kind> paperKind = PaperKinds::kind(content.text, paperKinds);
    if (!paperKind || paperKind->category != reading.category || paperKind->probability < settledPaperKind)
        return false;
    return Letterhead::sender(content) && Letterhead::kindHeading(content);
}

bool Pellamer::settledPicture(const FileFacts &facts, const FileContent &content, const NamingNeeds &needs)
{
    if (!conforms(facts, ContentType::image()) || content.paper == true || content.scanned)
        return false;
    const std::optional<FileDescription> description = BasicNamer::describe(facts, content, needs);
    return description && description->settled;
}

// Design note: the tests run in a fixed order and the first that applies decides. Evidence the first reading could
// not use (missed words, untranscribed speech) asks for the model even when it is off, since a later reading
// may use them; then what the rules settle alone; then whether the model can help at all; then whether a name is
// wanted; and last, per kind, whether the rules are unsure.
bool Pellamer::wantsCloserLook(const FileFacts &facts, const FileContent &content, const NamingNeeds &needs,
                               const Context &context) const
{
    if (content.wordsMissed || unheardSpeech(facts, content))
        return true;
    if (known(facts, content))
        return false;
    const std::optional<FileCategory> fixed = Classifier::fixedCategory(facts);
    if (fixed == FileCategory::ebook || fixed == FileCategory::archive)
        return false;
    if (content.locked == true)
        return false;
    if (!modelReady(context) || (content.isEmpty() && !canLook(facts, context)) || settledWithoutModel(facts, content))
        return false;
    if (wantsName(facts)) {
        if (settledPicture(facts, content, needs) && qgetenv("QUILLORY_ASK_SETTLED") != "1") {
            context.note(u"settled by its own writing: no model"_s);
            return false;
        }
        return true;
    }
    if (fixed) {
        if (*fixed != FileCategory::video)
            return false;
        return !VideoKindRules::kind(facts.baseName, facts.origins, content, facts.isScreenshot).certain;
    }
    if (conforms(facts, ContentType::image())) {
        if (!settings.sortByTheme || !settings.sortIntoFolders)
            return false;
        if (Theme::of(content.imageLabels, content.text, content.faceCount, content.largestFace))
            return false;
        return SystemLanguageModel::current().seesPictures;
    }
    return Classifier::judge(facts, content).certainty != Classifier::Certainty::certain;
}

} // namespace pellam
