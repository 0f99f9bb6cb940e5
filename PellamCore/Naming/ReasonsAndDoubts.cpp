// Reasons and doubts: the short sentences a proposal shows for what the engine found and why it is unsure.
#include "Naming/Pellamer.h"

#include "Foundation/SiteNames.h"
#include "Records/ContentType.h"
#include "Understanding/TitleLines.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

constexpr qsizetype excerptLength = 90;
constexpr qsizetype titleLinesLooked = 25;
constexpr qsizetype fewestPaperWords = 6;
// Least probability at which pageShape() mentions the page's shape; exactly 0.85 is enough.
constexpr double shapedPage = 0.85;

// A paper, a document or a picture of a paper: its words are all there is to go by.
bool paperLike(const FileFacts &facts, const FileContent &content)
{
    // A file of unknown type counts as paper. An image does so only when it was positively found
    // to be one: an unset answer is not enough.
    return !facts.type || !facts.type->conforms(ContentType::image()) || content.paper == true;
}

std::optional<QString> seen(const FileContent &content, const std::optional<Judgement> &judged,
                            const NamingNeeds &needs)
{
    // A summary counts as something seen only if the judgement really looked at the picture;
    // otherwise the subject drawn from the image labels stands in, if the caller supplied a
    // function for it.
    if (judged && judged->saw && !judged->summary.isEmpty())
        return judged->summary;
    if (needs.pictureSubject)
        return needs.pictureSubject(content.imageLabels);
    return std::nullopt;
}

// The first where-from value that is a bare host name, not a whole address.
std::optional<QString> bareHost(const QStringList &origins)
{
    for (const QString &origin : origins) {
        if (!origin.contains(u'/') && origin.contains(u'.'))
            return origin;
    }
    return std::nullopt;
}

QString lowerLabel(FileCategory category)
{
    return category.label().toLower();
}

QString readingDoubt(const Classifier::Judgement &reading)
{
    // The wording grows firmer with the certainty, and a weak reading doesn't name its category at
    // all. The return after the switch covers values outside the enumeration.
    switch (reading.certainty) {
    case Classifier::Certainty::weak:
        return u"Its words don't say much about what it is."_s;
    case Classifier::Certainty::likely:
        return u"Its words point to "_s + lowerLabel(reading.category) + u'.';
    case Classifier::Certainty::certain:
        return u"Its words say "_s + lowerLabel(reading.category) + u'.';
    }
    return {};
}

std::optional<QString> pageShape(const FileContent &content)
{
    // The kind arrives as a raw value, so one that matches no category gives no sentence, just
    // like a missing kind or probability.
    const std::optional<FileCategory> page =
        content.pageKind ? FileCategory::fromRawValue(*content.pageKind) : std::nullopt;
    if (!page || !content.pageKindProbability || *content.pageKindProbability < shapedPage)
        return std::nullopt;
    if (*page == FileCategory::idDocument)
        return u"It's shaped like an ID card."_s;
    if (*page == FileCategory::receipt)
        return u"It's shaped like a till receipt."_s;
    return u"It looks like "_s + lowerLabel(*page) + u'.';
}

} // namespace

// Collects the reasons in a fixed order: learned, heard, seen, read, record, from. Each kind
// appears at most once and is left out when there is nothing to back it, so the list may be empty.
QList<Reason> Pellamer::reasons(const FileFacts &facts, const FileContent &content,
                                const std::optional<Judgement> &judged, const std::optional<QString> &taught,
                                const NamingNeeds &needs) const
{
    QList<Reason> found;
    if (taught)
        found.append({Reason::Kind::learned, *taught});
    if (!content.spoken.isEmpty())
        found.append({Reason::Kind::heard, excerpt(content.said(), excerptLength)});
    if (const std::optional<QString> sight = seen(content, judged, needs))
        found.append({Reason::Kind::seen, *sight});
    // Speech takes precedence over text: once something was heard, no line of text is quoted.
    // Otherwise the first title-like line is used, and text without such a line gives no reason.
    if (content.spoken.isEmpty() && !content.text.isEmpty()) {
        const QStringList lines = TextClues::titleLikeLines(content.text, titleLinesLooked);
        if (!lines.isEmpty())
            found.append({Reason::Kind::read, excerpt(lines.first(), excerptLength)});
    }
    if (content.camera)
        found.append({Reason::Kind::record, *content.camera});
    if (const std::optional<QString> host = bareHost(facts.origins))
        found.append({Reason::Kind::from, SiteNames::name(*host)});
    return found;
}

// The first two checks each answer with a single sentence, because further doubts would rest on
// words that couldn't be read or are too few. After them the list begins with the doubt about the
// reading, and each other source adds its own sentence if it has an opinion.
QStringList Pellamer::doubts(const FileFacts &facts, const FileContent &content, const Classifier::Judgement &reading,
                             const std::optional<FileCategory> &judged, const std::optional<Lessons::Kind> &lessonDoubt,
                             const PaperKinds::Models &paperKinds)
{
    if (content.locked == true)
        return {u"It's locked with a password, so nothing inside could be read."_s};
    const bool paper = paperLike(facts, content);
    // Five words stop here and six go on. Empty parts are skipped so that an empty text counts as
    // no words rather than one. Pictures that aren't paper are exempt, as having few words says
    // little about them.
    if (paper && content.text.simplified().split(u' ', Qt::SkipEmptyParts).size() < fewestPaperWords)
        return {u"Only a few words could be read from it."_s};

    QStringList found{readingDoubt(reading)};
    if (paper) {
        // The probability is shown as a whole percentage: 0.874 becomes "(87%)", the last percent
        // sign of the pattern being plain text.
        if (const std::optional<PaperKinds::Kind> kind = PaperKinds::kind(content.text, paperKinds))
            found.append(u"The paper-kind reader leans to %1 (%2%)."_s.arg(
                lowerLabel(kind->category), QString::number(std::lround(kind->probability * 100))));
    }
    if (judged)
        found.append(u"The local language model read it as "_s + lowerLabel(*judged) + u'.');
    if (const std::optional<QString> shape = pageShape(content))
        found.append(*shape);
    // Both values go into one arg() call, which fills the placeholders in a single pass, so a "%2"
    // inside the lesson's own words stays as it is.
    if (lessonDoubt)
        found.append(u"You said “%1” files are %2, but this one reads as something else."_s.arg(
            lessonDoubt->because, lessonDoubt->category.plural().toLower()));
    return found;
}

} // namespace pellam
