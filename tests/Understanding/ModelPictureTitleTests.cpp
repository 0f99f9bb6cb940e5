// The language model's picture titles checked against the picture's text: rebuilt from what it bears out, or refused.
#include "Understanding/ModelPictureTitle.h"
#include "Understanding/SampleFiles.h"
#include "Understanding/Shown.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;
using pellam::test::contentOf;
using pellam::test::shown;

namespace {

// Checks how picture titles proposed by a language model are kept, rebuilt or refused by
// PictureTitle. The earlier tests take the steps one at a time: cleaning the kind phrase, spotting
// addresses, shortening messages, and finding a title in the printed text. The last test passes a
// full set of model answers to forModel and expects one finished title or none. A refusal is an
// empty optional, and shown turns it into "(none)" so that it can be compared as text.
const std::optional<QString> none = std::nullopt;

// Each entry becomes one line of the text, which matters because some checks depend on where a
// line begins or ends. An empty list gives a picture without text.
FileContent lines(const QStringList &text)
{
    return contentOf(text.join(u'\n'));
}

} // namespace

TEST(ModelPictureTitle, WhatCleansTheKindPhrase)
{
    // Leading words such as "a", "the" and "this" go first, then at most four words are kept:
    // "this is a very long phrase" gives "is a very long". Capitals are lowered except in a word
    // like "PDF". A bare "picture" or "screenshot" says nothing about the content and gives none,
    // but "picture of text" passes. "The the" has nothing left once its articles are gone.
    const struct
    {
        QString phrase;
        std::optional<QString> what;
    } cases[] = {
        {u"A Bank Statement"_s, u"bank statement"_s},
        {u"the PDF invoice"_s, u"PDF invoice"_s},
        {u"screenshot"_s, none},
        {u"a picture"_s, none},
        {u"a picture of text"_s, u"picture of text"_s},
        {u"this is a very long phrase"_s, u"is a very long"_s},
        {u"  “An error message.” "_s, u"error message"_s},
        {u"The the"_s, none},
        {QString(), none},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(PictureTitle::what(c.phrase)), shown(c.what)) << c.phrase.toStdString();
}

TEST(ModelPictureTitle, AddressesMessagesAndDescriptions)
{
    EXPECT_TRUE(PictureTitle::isAddress(u" www.example.com/path "_s));
    EXPECT_TRUE(PictureTitle::isAddress(u"https://news.example.org"_s));
    // The whole text must be an address; one that merely contains an address is still a phrase.
    EXPECT_FALSE(PictureTitle::isAddress(u"Visit example.com"_s));
    EXPECT_FALSE(PictureTitle::isAddress(QString()));

    // A message keeps only its first sentence or line and loses its closing stop. A long one is
    // cut before "because", so "Your session has expired because you were inactive for too long"
    // keeps four words, while the five words of "Sync failed because of network" stay whole. A
    // dangling "the" at the end is dropped. Seven words with no place to cut give an empty string,
    // as does a single word.
    const struct
    {
        QString text, gist;
    } messages[] = {
        {u"Unable to connect to the server."_s, u"Unable to connect to the server"_s},
        {u"Failed"_s, QString()},
        {u"Your download stopped because the disk is full"_s, u"Your download stopped"_s},
        {u"Sync failed because of network"_s, u"Sync failed because of network"_s},
        {u"Your session has expired because you were inactive for too long"_s, u"Your session has expired"_s},
        {u"Could not save the"_s, u"Could not save"_s},
        {u"Update ready!\nRestart now"_s, u"Update ready"_s},
        {u"one two three four five six seven"_s, QString()},
    };
    for (const auto &c : messages)
        EXPECT_EQ(PictureTitle::message(c.text).toStdString(), c.gist.toStdString()) << c.text.toStdString();

    // The article goes and the next word takes the capital. The five words left here pass, while
    // the single word and the seven words below are refused.
    EXPECT_EQ(shown(PictureTitle::described(u"A receipt from a coffee shop."_s)), "Receipt from a coffee shop");
    EXPECT_EQ(shown(PictureTitle::described(u"Receipt"_s)), "(none)");
    EXPECT_EQ(shown(PictureTitle::described(u"A receipt from a small coffee shop here"_s)), "(none)");
}

TEST(ModelPictureTitle, PrintedTitlesAndTheirRejections)
{
    // The credit line and the split "The Great" and "Harbour Regatta" are there on purpose: one
    // holds a name that must not become a title, the other a title that runs across a line break.
    const FileContent content = lines({u"Photo by Ana Lima"_s, u"SUMMER FAIR"_s, u"Harbour Park"_s,
                                       u"Saturday 12 July"_s, u"The Great"_s, u"Harbour Regatta"_s});
    // A title must match the printed words exactly apart from case and surrounding quotes, so
    // "Harbor" fails against "Harbour". Credits, handles, references and strings of symbols are
    // refused.
    const struct
    {
        QString title;
        std::optional<QString> printed;
    } cases[] = {
        {u"Summer Fair"_s, u"Summer Fair"_s}, // in the title's own case style
        {u"\"Harbour Park\""_s, u"Harbour Park"_s},
        {u"Great Harbour Regatta"_s, u"Great Harbour Regatta"_s}, // over two lines
        {u"Harbor Park"_s, none},                                 // not printed
        {u"Photo by the author"_s, none},
        {u"© 2024 Studio"_s, none},
        {u"@handle"_s, none},
        {u"(c) Someone"_s, none},
        {u"Order #123456"_s, none},
        {u"▲▼◆"_s, none},
        {u"X"_s, none},
        {u"Ana Lima"_s, none}, // printed only in a credit
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown(PictureTitle::printed(c.title, content)), shown(c.printed)) << c.title.toStdString();

    // A long number after a word like "Order" makes a reference, and "12" is too short for one. In
    // "Invoice 20245 Harbor" the extra word "Harbor" makes it more than a number.
    EXPECT_TRUE(PictureTitle::isReference(u"Order #123456"_s));
    EXPECT_FALSE(PictureTitle::isReference(u"Order 12"_s));
    EXPECT_FALSE(PictureTitle::isReference(u"Invoice 20245 Harbor"_s));
    EXPECT_TRUE(PictureTitle::isReference(u"20245"_s));
    EXPECT_TRUE(PictureTitle::isJunk(u"Hello ~ World"_s));
    // Digits outweigh letters here, six to two. Ordinary punctuation, as in "Rock & Roll!" or
    // "Café (2nd)", must not count against a title.
    EXPECT_TRUE(PictureTitle::isJunk(u"12 34 56 ab"_s));
    EXPECT_TRUE(PictureTitle::isJunk(u"  "_s));
    EXPECT_FALSE(PictureTitle::isJunk(u"Rock & Roll!"_s));
    EXPECT_FALSE(PictureTitle::isJunk(u"Café (2nd)"_s));
}

TEST(ModelPictureTitle, HeadingsAndOwnWords)
{
    const FileContent poster = lines({u"Summer Fair"_s, u"Saturday in Harbour Park"_s, u"Free entry for all"_s});
    // Case and the closing mark are ignored when a title is compared with the heading.
    EXPECT_TRUE(PictureTitle::isHeading(u"Summer fair!"_s, poster));
    // These words are printed too, but low on the poster and as part of a longer line, so they are
    // no heading.
    EXPECT_FALSE(PictureTitle::isHeading(u"Free entry"_s, poster));
    EXPECT_FALSE(PictureTitle::isHeading(u"Fa"_s, poster));

    const FileContent paper = lines({u"City Bank plc"_s, u"Account summary"_s});
    // "Bank" only repeats a word of the kind "bank statement", so it tells nothing about which one
    // it is.
    EXPECT_TRUE(PictureTitle::ownWords(u"Bank"_s, QString(), u"bank statement"_s, lines({u"Statement"_s})));
    // The other answer, "City Bank", gives the word a meaning of its own as part of a name.
    EXPECT_FALSE(PictureTitle::ownWords(u"Bank"_s, u"City Bank"_s, u"bank statement"_s, lines({u"Statement"_s})));
    EXPECT_FALSE(PictureTitle::ownWords(u"Bank"_s, QString(), u"bank statement"_s, paper)); // printed whole
    // Words are compared whole, so the plural "statements" is not the kind's "statement".
    EXPECT_FALSE(PictureTitle::ownWords(u"Bank statements"_s, QString(), u"bank statement"_s, lines({})));
    EXPECT_FALSE(PictureTitle::ownWords(u"Lunch"_s, QString(), u"bank statement"_s, lines({})));
    EXPECT_FALSE(PictureTitle::ownWords(u"Bank"_s, QString(), u"screenshot"_s, lines({})));
}

TEST(ModelPictureTitle, TitlesTheTextBearsOut)
{
    const FileContent poster = lines({u"Summer Fair"_s, u"Saturday in Harbour Park"_s, u"Free entry for all"_s});
    const FileContent receipt =
        lines({u"Blue Door Bakery"_s, u"12 High Street"_s, u"Croissant 3.20"_s, u"Total 3.20"_s, u"Thank you"_s});
    const FileContent news = lines({u"World"_s, u"Rivers Return to the Valley"_s, u"By Ana Lima"_s});
    // The kind is added after the title that was borne out, and a word already there is not
    // doubled: "Blue Door Bakery" replaces "Bakery receipt" and gives "Blue Door Bakery receipt".
    // The password row prefers the more telling second answer, cut before "and". An address is
    // never used as the title; with no text to go by, the summary gives "Login error page". "Bank"
    // is refused as the kind's own word, and a kind of "a picture" leaves no title even when the
    // title is printed.
    const struct
    {
        QString title, whatItIs, whichOne, summary;
        FileContent content;
        std::optional<QString> result;
    } cases[] = {
        {u"Summer Fair"_s, u"poster"_s, QString(), u"A poster"_s, poster, u"Summer Fair poster"_s},
        {u"Autumn Fair"_s, u"poster"_s, QString(), u"A poster"_s, poster, none},
        {u"Your session has expired because you were inactive for too long"_s, u"error"_s, QString(), QString(),
         lines({}), u"Your session has expired error"_s},
        {u"www.example.com/login"_s, u"error"_s, QString(), u"A login error page"_s, lines({}), u"Login error page"_s},
        {u"Sign in failed"_s, u"alert"_s, u"Your password was wrong and the account is now locked for an hour"_s,
         QString(), lines({u"Sign in failed"_s, u"Your password was wrong"_s}), u"Your password was wrong alert"_s},
        {u"Rivers return"_s, u"news article"_s, QString(), QString(), news, u"Rivers return news article"_s},
        {u"Bank"_s, u"bank statement"_s, QString(), QString(), lines({u"Statement"_s}), none},
        {u"Bakery receipt"_s, u"receipt"_s, u"Blue Door Bakery"_s, QString(), receipt, u"Blue Door Bakery receipt"_s},
        {u"Receipt"_s, u"receipt"_s, u"Thank you"_s, QString(), receipt, none}, // not the sender
        {u"Blue Door Bakery"_s, u"receipt"_s, u"High Street"_s, QString(), receipt, u"Blue Door Bakery receipt"_s},
        {u"Summer Fair"_s, u"poster"_s, u"www.summerfair.org"_s, QString(), poster, u"Summer Fair poster"_s},
        {u"Summer Fair"_s, u"a picture"_s, QString(), QString(), poster, none},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(shown(PictureTitle::forModel(c.title, c.whatItIs, c.whichOne, c.summary, c.content)), shown(c.result))
            << c.title.toStdString() << " / " << c.whatItIs.toStdString();
        // A misread text bears nothing out.
        FileContent misread = c.content;
        // The row is const, so the flag is set on a copy. Every row must now give none, including
        // those that gave a title just above, which shows that the flag overrides all the answers.
        misread.misread = true;
        EXPECT_EQ(PictureTitle::forModel(c.title, c.whatItIs, c.whichOne, c.summary, misread), none)
            << c.title.toStdString();
    }
}
