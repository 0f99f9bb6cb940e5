// The instruction texts of the questions about one file, word for word as the model is to read them.
#include "LanguageModel/Instructions.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace pellam::ModelJudge {
namespace {

// The closing text four of the instructions end with.
const QString &closingRules()
{
    // A function-local static is initialised under the language's own lock on the first call, so
    // threads that race here still get one finished text, and the returned reference stays valid
    // for the rest of the run.
    static const QString text =
        u"Use only what you are given. Never invent names, places, dates or amounts. Never guess who someone is from their face: use a person's name only if it is said or written. Never mention the file format (JPEG, PNG, PDF, MP4), and never answer with a list of words."_s;
    return text;
}

// Each line followed by a line break, then the closing rules.
QString withClosingRules(const QStringList &lines)
{
    // Each line gets its break, the last one too, so the closing rules start on a line of their
    // own: "a" and "b" give "a", break, "b", break, rules. An empty list would give the closing
    // rules alone.
    QString text;
    for (const QString &line : lines)
        text += line + u'\n';
    return text + closingRules();
}

} // namespace

// The word before each colon is the exact text the model is to choose. A spelling here that
// differs from the schema's choices would steer the model to an answer that check() rejects with
// contentParsing, so a kind is renamed in both places together.
const QString &documents()
{
    // The lines draw borders between neighbouring kinds, so an edit to one usually needs a look at
    // the other. A paper headed "tax invoice" that shows a paid total matches the words of
    // invoice, but the receipt line claims it; a news story about a deal is kept out of contract
    // and falls to otherDocument.
    static const QString text = withClosingRules({
        u"You sort a person's files and give them clear, short names. Decide what one file IS, by its purpose, never by words it happens to mention."_s,
        u"invoice: a bill still asking to be paid, sent by a seller or provider (usage, a phone or electricity bill, freelance work)."_s,
        u"receipt: proof a payment already happened: a shop or online order, fuel, a food delivery, a finished ride, a payment screen or UPI confirmation, a rent receipt, anything showing a paid total, even when headed \"tax invoice\" or \"bill\"."_s,
        u"bankStatement: a bank, credit card or investment account's statement: transactions, balances or holdings over a period."_s,
        u"taxDocument: a tax form, return or notice itself, such as Form 16, 1099, W-2, ITR, a GST notice or an annual tax statement."_s,
        u"contract: a document that binds parties and is meant to be signed: a lease, an NDA, an offer letter. Not one that merely mentions an agreement or a contract, like news of a deal."_s,
        u"idDocument: a personal identity document: passport, Aadhaar, PAN card, licence. Say which one in the title."_s,
        u"ticket: a booking to travel, stay or attend later: a boarding pass, a train, bus or event ticket, a hotel booking. Not plans, not invitations, not a ride already taken."_s,
        u"resume: one person's own CV, with their name in the title. Not an article, a job post, a cover letter or a guide about resumes."_s,
        u"studyMaterial: lecture notes, assignments, exam papers, textbooks, research papers."_s,
        u"otherDocument: everything else: notes, plans, drafts, newsletters, press releases, invitations, recipes, reports, medical results, letters, cover letters, job posts, notices, and any article or guide ABOUT money, tax or anything else."_s,
    });
    return text;
}

// This text is also the head of writtenPictures(), so a change of wording here reaches the
// questions about pictures with writing as well.
const QString &pictures()
{
    // The list holds a single line, so the result is that line, one break and the closing rules.
    // No kinds are listed here, unlike in documents() and videos().
    static const QString text = withClosingRules({
        u"You look at one picture and name it for its owner. Name exactly what you see, as specifically as you can: for a ball, which sport it's from; \"flute\" rather than \"instrument\"; \"parrot\" rather than \"bird\"; and the name of a place or landmark when you recognise it. Say what the thing is, not only its colours and shapes. When words are written in it, they may tell you what it is: a photo of a bill is an invoice, a photo of a paid bill a receipt."_s,
    });
    return text;
}

// Built on the finished picture text, which already carries the closing rules; they therefore
// stand before the added line and are not appended a second time.
const QString &writtenPictures()
{
    // The closing rules end without a line break, so one is added before the last sentence.
    // Calling pictures() during this initialisation is fine because the calls run one way only: a
    // call back from there would re-enter a static that is still being built.
    static const QString text =
        pictures() + u'\n' +
        u"The words written in a picture say which one it is, not what it is: a card printed \"Saffron Table\" is a business card, a page headed \"Masala chai\" is a recipe."_s;
    return text;
}

// An answer can't leave out a title its schema asks for, since each property is required.
// "Unclear" gives the model something to write there when neither sound nor frames tell it
// anything, in place of an invented name.
const QString &videos()
{
    static const QString text = withClosingRules({
        u"You name a person's video files. You get frames from one video, in order, and anything known about it. What is said tells you the topic. What is seen tells you the place or the subject. When nothing tells you what it is, answer \"Unclear\" as the title rather than guessing."_s,
        u"camera: filmed by someone on a phone or a camera: a trip, a family moment, a vlog."_s,
        u"screenRecording: a recording of a computer or phone screen."_s,
        u"meeting: a meeting, a lecture, a lesson, a talk or a webinar: mostly a voice or a discussion, over slides, still pictures or a plain background."_s,
        u"social: a short clip from social media or a messaging app, a reel or a forward."_s,
        u"music: a music video."_s,
        u"film: a film or a TV episode."_s,
        u"tutorial: someone showing how to do something, step by step, often on a screen while explaining it."_s,
        u"gameplay: a video game being played."_s,
        u"other: none of these."_s,
    });
    return text;
}

// One paragraph with no list of kinds, so it joins the closing rules directly and doesn't go
// through withClosingRules().
const QString &recordings()
{
    // The space at the end of the sentence is the only thing that separates it from the first
    // closing rule.
    static const QString text = u"You name a person's voice recordings by what is talked about. "_s + closingRules();
    return text;
}

} // namespace pellam::ModelJudge
