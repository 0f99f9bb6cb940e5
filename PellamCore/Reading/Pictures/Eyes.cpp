// Text reading of pictures and its reading record; the recognition itself is a stand-in that reads nothing yet.
#include "Reading/Pictures/Eyes.h"

#include "Foundation/Regex.h"

#include <QSet>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace pellam::Eyes {

namespace {

const QSet<QString> &labelWords()
{
    static const QSet<QString> words{
        u"total"_s,    u"subtotal"_s,  u"sub"_s,     u"grand"_s,        u"amount"_s,      u"due"_s,
        u"payable"_s,  u"balance"_s,   u"date"_s,    u"invoice"_s,      u"bill"_s,        u"receipt"_s,
        u"no"_s,       u"number"_s,    u"paid"_s,    u"cash"_s,         u"change"_s,      u"tax"_s,
        u"vat"_s,      u"gst"_s,       u"cgst"_s,    u"sgst"_s,         u"igst"_s,        u"net"_s,
        u"gross"_s,    u"fare"_s,      u"price"_s,   u"payment"_s,      u"issue"_s,       u"issued"_s,
        u"to"_s,       u"pay"_s,       u"gesamt"_s,  u"gesamtbetrag"_s, u"summe"_s,       u"betrag"_s,
        u"zu"_s,       u"zahlender"_s, u"datum"_s,   u"rechnung"_s,     u"rechnungsnr"_s, u"montant"_s,
        u"à"_s,        u"payer"_s,     u"ttc"_s,     u"facture"_s,      u"importe"_s,     u"a"_s,
        u"pagar"_s,    u"fecha"_s,     u"factura"_s, u"totale"_s,       u"importo"_s,     u"da"_s,
        u"pagare"_s,   u"data"_s,      u"fattura"_s, u"valor"_s,        u"totaal"_s,      u"te"_s,
        u"betalen"_s,  u"bedrag"_s,    u"factuur"_s, u"итого"_s,        u"сумма"_s,       u"к"_s,
        u"оплате"_s,   u"дата"_s,      u"कुल"_s,      u"राशि"_s,         u"दिनांक"_s,       u"الإجمالي"_s,
        u"المبلغ"_s,   u"المستحق"_s,   u"التاريخ"_s, u"toplam"_s,       u"tutar"_s,       u"tarih"_s,
        u"ödenecek"_s, u"jumlah"_s,    u"tanggal"_s, u"tagihan"_s,
    };
    return words;
}

const QSet<QString> &amountWords()
{
    static const QSet<QString> words{
        u"total"_s,   u"subtotal"_s, u"amount"_s,  u"balance"_s, u"due"_s,          u"payable"_s, u"paid"_s,
        u"cash"_s,    u"change"_s,   u"fare"_s,    u"gesamt"_s,  u"gesamtbetrag"_s, u"summe"_s,   u"betrag"_s,
        u"montant"_s, u"importe"_s,  u"totale"_s,  u"importo"_s, u"valor"_s,        u"totaal"_s,  u"bedrag"_s,
        u"итого"_s,   u"сумма"_s,    u"कुल"_s,      u"राशि"_s,    u"الإجمالي"_s,     u"المبلغ"_s,  u"toplam"_s,
        u"tutar"_s,   u"jumlah"_s,   u"tagihan"_s,
    };
    return words;
}

const QSet<QString> &joinedLabels()
{
    static const QSet<QString> labels{
        u"合計"_s, u"合计"_s, u"小計"_s,       u"小计"_s,       u"総計"_s,     u"总计"_s,
        u"金额"_s, u"金額"_s, u"日付"_s,       u"日期"_s,       u"합계"_s,     u"금액"_s,
        u"날짜"_s, u"소계"_s, u"ご請求金額"_s, u"お支払金額"_s, u"应付金额"_s, u"청구금액"_s,
    };
    return labels;
}

// Counts of scalars by class, over a whole text.
struct Census
{
    qsizetype characters = 0;
    qsizetype letters = 0;
    qsizetype numbers = 0;
};

Census census(const QString &text)
{
    Census counted;
    for (const char32_t scalar : text.toUcs4()) {
        ++counted.characters;
        counted.letters += QChar::isLetter(scalar) ? 1 : 0;
        counted.numbers += QChar::isNumber(scalar) ? 1 : 0;
    }
    return counted;
}

// `text` without the given characters at either end.
QString trimmedOf(const QString &text, const QString &characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text.at(start)))
        ++start;
    while (end > start && characters.contains(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The letter runs of `text`, lower-cased.
QStringList letterWords(const QString &text)
{
    QStringList words;
    QString word;
    for (const char32_t scalar : text.toLower().toUcs4()) {
        if (QChar::isLetter(scalar)) {
            word += QString::fromUcs4(&scalar, 1);
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

} // namespace

QStringList Reading::headings() const
{
    if (lines.size() < 3)
        return lines;
    if (heights.isEmpty())
        return {};
    QList<double> sorted = heights;
    std::sort(sorted.begin(), sorted.end());
    const double typical = sorted.at(sorted.size() / 2);
    QList<qsizetype> candidates;
    const qsizetype walked = std::min({lines.size(), heights.size(), tops.size()});
    for (qsizetype i = 0; i < walked; ++i) {
        if (heights.at(i) >= 1.25 * typical && tops.at(i) < 0.45)
            candidates.append(i);
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [this](qsizetype a, qsizetype b) { return heights.at(a) > heights.at(b); });
    QStringList result;
    for (qsizetype i = 0; i < std::min<qsizetype>(4, candidates.size()); ++i)
        result.append(lines.at(candidates.at(i)));
    return result;
}

QStringList Reading::rowLines() const
{
    const qsizetype n = lines.size();
    if (n <= 1 || heights.size() != n || tops.size() != n || lefts.size() != n || rights.size() != n)
        return lines;
    QList<bool> used(n, false);
    QStringList result;
    for (qsizetype i = 0; i < n; ++i) {
        if (used.at(i))
            continue;
        used[i] = true;
        QString line = lines.at(i);
        if (looksLikeLabel(line)) {
            const double centre = tops.at(i) + heights.at(i) / 2;
            QList<qsizetype> beside;
            for (qsizetype j = 0; j < n; ++j) {
                if (used.at(j) || lefts.at(j) <= rights.at(i) - 0.01)
                    continue;
                const double otherCentre = tops.at(j) + heights.at(j) / 2;
                const bool sameRow = std::abs(otherCentre - centre) < 0.6 * std::min(heights.at(i), heights.at(j));
                const bool sameSize = heights.at(j) > 0.7 * heights.at(i) && heights.at(j) < heights.at(i) / 0.7;
                if (sameRow && sameSize)
                    beside.append(j);
            }
            std::stable_sort(beside.begin(), beside.end(),
                             [this](qsizetype a, qsizetype b) { return lefts.at(a) < lefts.at(b); });
            if (!beside.isEmpty() && looksLikeValue(lines.at(beside.first()))) {
                line += u' ' + lines.at(beside.first());
                used[beside.first()] = true;
            }
        }
        result.append(line);
    }
    return result;
}

bool Reading::looksLikeLabel(const QString &line)
{
    const QString t = line.trimmed();
    const Census counted = census(t);
    if (counted.characters > 32 || counted.letters == 0 || counted.numbers > 1)
        return false;
    const QString core = trimmedOf(t, u":\uFF1A.#"_s);
    if (core.contains(u':'))
        return false;
    if (joinedLabels().contains(core))
        return true;
    const QStringList words = letterWords(core);
    const bool fewWords = !words.isEmpty() && words.size() <= 4;
    if (t.endsWith(u':') || t.endsWith(QChar(0xFF1A)))
        return fewWords;
    return fewWords &&
           std::all_of(words.begin(), words.end(), [](const QString &w) { return labelWords().contains(w); }) &&
           std::any_of(words.begin(), words.end(), [](const QString &w) { return amountWords().contains(w); });
}

bool Reading::looksLikeValue(const QString &line)
{
    static const Regex letterColon(u"\\p{L}\\s*:"_s);
    const QString t = line.trimmed();
    const Census counted = census(t);
    return counted.characters <= 28 && counted.numbers >= 2 && counted.letters < 6 && !letterColon.contains(t);
}

QCoro::Task<std::optional<Reading>> reading(QImage, bool, Orientation, std::optional<QStringList>, bool,
                                            std::optional<double>)
{
    co_return std::nullopt;
}

} // namespace pellam::Eyes
