// The plain form, whole-word search in spaced and unspaced scripts, lines, and many phrases searched at once.
#include "Foundation/PhraseSet.h"
#include "Foundation/PlainText.h"
#include "Foundation/UnicodeText.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

using namespace Qt::Literals::StringLiterals;

using namespace pellam;

namespace {

// The plain form walked with ICU's grapheme iterator for every character: what the quick walk must agree with.
QString plainByIcu(const QString &text)
{
    // The plain form begins and ends with a space, so a phrase with a space on each side can match
    // at the very start or end. Empty text gives one single space.
    QString result = u" "_s;
    // True while the result ends in a space. It keeps a run of separators from adding more than
    // one.
    bool atSpace = true;
    for (const QString &character : graphemes(Classifier::lowered(text))) {
        // The first code point decides for the whole character, so marks and joiners after it
        // follow its fate. A surrogate pair has to be joined before ICU can look up its
        // properties.
        const char32_t first = character.at(0).isHighSurrogate() && character.size() > 1
                                   ? QChar::surrogateToUcs4(character.at(0), character.at(1))
                                   : character.at(0).unicode();
        if (u_hasBinaryProperty(UChar32(first), UCHAR_ALPHABETIC) ||
            u_getIntPropertyValue(UChar32(first), UCHAR_NUMERIC_TYPE) != U_NT_NONE) {
            result += character;
            atSpace = false;
        } else if (character == "#"_L1) {
            // In "No.#5" the "." has already left a space, so "number " is added without another
            // one. In "a#5" the leading space is needed to part the words. A "#" with a combining
            // mark is a different character and falls through to the separator case.
            result += atSpace ? u"number "_s : u" number "_s;
            atSpace = true;
        } else if (!atSpace) {
            result += u' ';
            atSpace = true;
        }
    }
    // Text that ends in a letter or digit still lacks its closing space.
    return atSpace ? result : result + u' ';
}

} // namespace

TEST(PlainText, PlainForm)
{
    const struct
    {
        QString text, plain;
    } cases[] = {
        {QString(), u" "_s},
        {u"--- / ---"_s, u" "_s},
        {u"#12"_s, u" number 12 "_s},
        {u"No.#5"_s, u" no number 5 "_s},
        {u"Invoice #A-17"_s, u" invoice number a 17 "_s},
        {u"Tax-Invoice"_s, u" tax invoice "_s},
        {u"résumé"_s, u" résumé "_s},
        {u"Re\u0301sume\u0301"_s, u" résumé "_s}, // decomposed accents come out composed
        {u"Owner's Manual"_s, u" owner s manual "_s},
        {u"ＲＥＣＥＩＰＴ"_s, u" ｒｅｃｅｉｐｔ "_s},
        {u"बिजली बिल"_s, u" बिजली बिल "_s}, // vowel signs stay with their letters
        {u"#\u0301x"_s, u" x "_s},          // a "#" carrying a mark is no number sign
        {u"1\uFE0F\u20E3 item"_s, u" 1\uFE0F\u20E3 item "_s},
        {u"ΟΔΟΣ"_s, u" οδος "_s}, // final sigma, as the full case mappings write it
        {u"İstanbul"_s, u" i\u0307stanbul "_s},
        {u"a\r\nb\u2028c"_s, u" a b c "_s},
        {u"領収書 No.3"_s, u" 領収書 no 3 "_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Classifier::plain(c.text), c.plain) << c.text.toStdString();
}

TEST(PlainText, QuickClusterWalkAgreesWithIcu)
{
    // Each text mixes in characters made of several code points: combining accents, emoji joined
    // by U+200D, a flag, Hangul jamo, Indic and Thai vowel signs, the Arabic number sign U+0600
    // that attaches to the digit after it, and line ends. A shortcut that cuts between code units
    // would differ from ICU on these.
    const QStringList texts{
        u"Invoice #A-17, due 12.05."_s,
        u"e\u0301te\u0301 cafe\u0301 na\u00EFve"_s,
        u"\U0001F468\u200D\U0001F469\u200D\U0001F467 family \U0001F1E9\U0001F1EA flag"_s,
        u"\u1100\u1161\u11A8 \uAC00\u11A8 한국어 영수증"_s,
        u"क्षत्रिय हिन्दी परीक्षा"_s,
        u"ใบเสร็จรับเงิน ภาษาไทย"_s,
        u"\u0600\u0661\u0662 فاتورة"_s,
        u"a\r\n\r\nb\u0301#\u20E3 #x"_s,
        u"Ğüßçö ΣΟΦΟΣ Москва"_s,
    };
    for (const QString &text : texts)
        EXPECT_EQ(Classifier::plain(text), plainByIcu(text)) << text.toStdString();
}

TEST(PlainText, ScriptsThatJoinWords)
{
    const struct
    {
        QString phrase;
        bool joins;
    } cases[] = {
        {QString(), false},   {u"영수증"_s, true},   {u"Ελλάδα"_s, false}, {u"\u3042x"_s, true},
        {u"\u4E2D"_s, true},  {u"\uF900"_s, true},   {u"\u0E01"_s, true},  {u"\u1100"_s, true},
        {u"\uD7B0"_s, false}, {u" \u4E2D"_s, false}, {u"aかな"_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Classifier::joinsWords(c.phrase), c.joins) << c.phrase.toStdString();
}

TEST(PlainText, WholeWordsInEveryScript)
{
    // In scripts written without spaces a phrase is found inside a longer run, as 領収書 is in 領収書番号,
    // but a space in the text still breaks it. "due" needs a word of its own and is not found in
    // "overdue". The Arabic word is found behind its article, but a phrase with the article does
    // not match a text without it. An empty phrase is found nowhere.
    const struct
    {
        QString phrase, text;
        bool found;
    } cases[] = {
        {u"due date"_s, u" invoice due date 12 "_s, true},
        {u"due"_s, u" overdue "_s, false},
        {u"invoice"_s, u" invoice "_s, true}, // at the very start and end
        {u"領収書"_s, u" 領収書番号 "_s, true},
        {u"レシート"_s, u" レシ ート "_s, false},
        {u"فاتورة"_s, u" الفاتورة رقم "_s, true},
        {u"الفاتورة"_s, u" فاتورة "_s, false},
        {u"résumé"_s, u" my re\u0301sume\u0301 "_s, true},
        {QString(), u" a b "_s, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Classifier::has(c.phrase, c.text), c.found)
            << c.phrase.toStdString() << " in " << c.text.toStdString();
}

TEST(PlainText, Lines)
{
    // Empty lines are dropped, but a line of spaces is kept as it stands. "\r\n" is one break, and
    // a lone "\r" is a break too.
    const struct
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {u"a\r\n\r\nb"_s, {u"a"_s, u"b"_s}},
        {u"\n  \n"_s, {u"  "_s}},
        {u"a\u000Bb\u000Cc\u0085d\u2028e\u2029f\rg"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s}},
        {QString(), {}},
        {u"\r\r\n"_s, {}},
        {u"one line"_s, {u"one line"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Classifier::lines(c.text), c.lines) << c.text.toStdString();
}

TEST(PlainText, PlainStartIsPlainFormsInOnePass)
{
    const QStringList texts{
        u"Invoice #12\r\n\r\nAmount due\u2028  \nΣΟΦΟΣ\nlast"_s,
        u"e\u0301te\u0301\n\n\u1100\u1161\n#\u20E3\rx"_s,
        u"\U0001F468\u200D\U0001F469 a\u2029b"_s,
        u"no breaks at all"_s,
        QString(),
    };
    for (const QString &text : texts) {
        // The expected lines come from the slow way, cutting first and making each line plain
        // after that. The one-pass calls must give the same list.
        QStringList expected;
        for (const QString &line : Classifier::lines(text))
            expected.append(Classifier::plain(line));
        EXPECT_EQ(Classifier::plainLines(text), expected) << text.toStdString();
        for (const qsizetype most : {0, 1, 2, 3, 100}) {
            EXPECT_EQ(Classifier::plainLines(text, most), expected.mid(0, most)) << most;
            // The two limits work apart: the text stops after most * 4 characters, the lines after
            // the first most lines of the whole text. With most = 1 the first sample gives the
            // text " invo " but the full line " invoice number 12 ".
            const Classifier::PlainStart start = Classifier::plainStart(text, most * 4, most);
            EXPECT_EQ(start.text, Classifier::plain(leadingGraphemes(text, most * 4))) << text.toStdString() << most;
            EXPECT_EQ(start.lines, expected.mid(0, most)) << text.toStdString() << most;
        }
    }
    EXPECT_EQ(Classifier::lines(u"a\nb\nc"_s, 2), (QStringList{u"a"_s, u"b"_s}));
}

TEST(PhraseSet, FindsWhatWholeWordSearchFindsForEveryPhrase)
{
    // The list holds phrases inside other phrases, two that overlap in 領収書番号, one phrase given
    // twice and an empty one, since a search for all of them at once could let one hide another.
    const QStringList phrases{u"tax invoice"_s, u"invoice"_s, u"invoice number"_s, u"number"_s,  u"領収書"_s,
                              u"収書番"_s,      u"فاتورة"_s,  u"الفاتورة"_s,       u"invoice"_s, QString(),
                              u"due"_s,         u"a"_s,       u"résumé"_s};
    const QStringList texts{
        u" tax invoice number 17 "_s,
        u" overdue invoices "_s,
        u" 領収書番号 "_s,
        u" الفاتورة رقم 5 "_s,
        u" فاتورة "_s,
        u" a "_s,
        u" re\u0301sume\u0301 due "_s,
        u" "_s,
        QString(),
    };
    const PhraseSet set(phrases);
    // The repeated and the empty phrase keep their places, so an answer's index is the phrase's
    // index in the list.
    ASSERT_EQ(set.size(), phrases.size());
    for (const QString &text : texts) {
        const QList<bool> found = set.found(text);
        bool any = false;
        for (qsizetype index = 0; index < phrases.size(); ++index) {
            const bool expected = Classifier::has(phrases[index], text);
            EXPECT_EQ(found[index], expected) << phrases[index].toStdString() << " in " << text.toStdString();
            any = any || expected;
        }
        // any must agree with the single answers, including for the empty text, where no phrase is
        // found.
        EXPECT_EQ(set.any(text), any) << text.toStdString();
    }
    EXPECT_FALSE(PhraseSet().any(u" a "_s));
}
