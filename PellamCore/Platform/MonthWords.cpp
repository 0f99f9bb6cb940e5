// The month word tables.
#include "Platform/MonthWords.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace pellam::MonthWords {

// Filled by a lambda that runs once, when the static is initialised. Each month goes in under its
// full name and its first three letters, so "january" and "jan" both give 1.
const QHash<QString, int> &english()
{
    static const QHash<QString, int> table = [] {
        QHash<QString, int> words;
        const QStringList full =
            u"january february march april may june july august september october november december"_s.split(u' ');
        // Months count from 1 but the list from 0, hence month - 1.
        for (int month = 1; month <= 12; ++month) {
            words.insert(full[month - 1], month);
            // For "may" the first three letters are the whole word, so this insert repeats the
            // same key and month.
            words.insert(full[month - 1].left(3), month);
        }
        // The three-letter cut gives "sep", so the four-letter form needs its own entry.
        words.insert(u"sept"_s, 9);
        return words;
    }();
    return table;
}

// Built once in three steps whose order matters: the full names, then the other forms where the
// word is still free, and last the removal of English words, which has to see everything added
// before it.
const QHash<QString, int> &world()
{
    static const QHash<QString, int> table = [] {
        // January first; a word two languages share gets the same month from both.
        static const char16_t *const lists[] = {
            u"januar februar märz april mai juni juli august september oktober november dezember",
            u"janvier février mars avril mai juin juillet août septembre octobre novembre décembre",
            u"enero febrero marzo abril mayo junio julio agosto septiembre octubre noviembre diciembre",
            u"gennaio febbraio marzo aprile maggio giugno luglio agosto settembre ottobre novembre dicembre",
            u"janeiro fevereiro março abril maio junho julho agosto setembro outubro novembro dezembro",
            u"januari februari maart april mei juni juli augustus september oktober november december",
            u"января февраля марта апреля мая июня июля августа сентября октября ноября декабря",
            u"ocak şubat mart nisan mayıs haziran temmuz ağustos eylül ekim kasım aralık",
            u"januari februari maret april mei juni juli agustus september oktober november desember",
            u"stycznia lutego marca kwietnia maja czerwca lipca sierpnia września października listopada grudnia",
            u"januari februari mars april maj juni juli augusti september oktober november december",
            u"जनवरी फ़रवरी मार्च अप्रैल मई जून जुलाई अगस्त सितंबर अक्टूबर नवंबर दिसंबर",
            u"يناير فبراير مارس أبريل مايو يونيو يوليو أغسطس سبتمبر أكتوبر نوفمبر ديسمبر",
        };
        // Lookup compares exact strings with no folding of accents, so "fevrier" needs an entry
        // beside "février".
        static const struct
        {
            const char16_t *word;
            int month;
        } forms[] = {
            {u"jänner", 1}, {u"fevrier", 2}, {u"aout", 8},    {u"decembre", 12}, {u"setiembre", 9}, {u"marco", 3},
            {u"subat", 2},  {u"mayis", 5},   {u"agustos", 8}, {u"eylul", 9},     {u"kasim", 11},    {u"aralik", 12},
            {u"फरवरी", 2},  {u"सितम्बर", 9},  {u"अक्तूबर", 10},  {u"नवम्बर", 11},    {u"दिसम्बर", 12},   {u"ابريل", 4},
            {u"إبريل", 4},  {u"اغسطس", 8},   {u"اكتوبر", 10}, {u"mär", 3},       {u"mrz", 3},       {u"okt", 10},
            {u"dez", 12},   {u"janv", 1},    {u"févr", 2},    {u"fevr", 2},      {u"avr", 4},       {u"juil", 7},
            {u"déc", 12},   {u"ene", 1},     {u"dic", 12},    {u"gen", 1},       {u"ott", 10},      {u"fev", 2},
            {u"out", 10},
        };
        QHash<QString, int> words;
        for (const char16_t *list : lists) {
            // Each list must hold exactly twelve words with single spaces between them. A doubled
            // space would yield an empty name and shift the later months by one; a missing word
            // would make the index run past the end.
            const QStringList names = QString::fromUtf16(list).split(u' ');
            for (int month = 1; month <= 12; ++month)
                words.insert(names[month - 1], month);
        }
        for (const auto &form : forms) {
            const QString word = QString::fromUtf16(form.word);
            // A word already taken from the lists keeps its month.
            if (!words.contains(word))
                words.insert(word, form.month);
        }
        // Removes for instance "april", which the German list brought in, while "avril" stays. The
        // loop walks the English table and changes only `words`, so its iterators stay valid.
        for (auto word = english().keyBegin(); word != english().keyEnd(); ++word)
            words.remove(*word);
        return words;
    }();
    return table;
}

// Cuts the text into runs of letters and marks, looks each candidate run up whole, and stops at
// the first hit. "marching" therefore does not count as "march", while "12march2024" does, since
// digits end a run.
bool anyIn(const QHash<QString, int> &table, QStringView lowerText)
{
    constexpr qsizetype shortest = 3;
    qsizetype runStart = 0;
    // Goes one step past the last character. That step counts as a space, so a word that ends the
    // text is looked up too: in "5 march" the run from 2 to 7 is closed at 7.
    for (qsizetype at = 0; at <= lowerText.size();) {
        // Letters outside the basic plane take two UTF-16 units and must be classified as one code
        // point. A lone surrogate is no letter and ends the run.
        const bool pair =
            at + 1 < lowerText.size() && lowerText[at].isHighSurrogate() && lowerText[at + 1].isLowSurrogate();
        // The end is tested first, so the text is not indexed past its last unit.
        const char32_t codePoint = at == lowerText.size() ? U' '
                                   : pair                 ? QChar::surrogateToUcs4(lowerText[at], lowerText[at + 1])
                                                          : char32_t(lowerText[at].unicode());
        const qsizetype units = pair ? 2 : 1;
        // Marks belong to the word: the vowel sign in Hindi "जून" is one, and would otherwise
        // split it.
        if (!QChar::isLetter(codePoint) && !QChar::isMark(codePoint)) {
            if (at - runStart >= shortest && table.contains(lowerText.sliced(runStart, at - runStart).toString()))
                return true;
            // The next run starts behind the separator; two separators in a row leave an empty
            // run, which is not looked up.
            runStart = at + units;
        }
        at += units;
    }
    return false;
}

} // namespace pellam::MonthWords
