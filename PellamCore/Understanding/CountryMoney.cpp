// The country a paper is from, as its own print tells it, and the one form names write that country's money in.
#include "Understanding/CountryMoney.h"

#include "Foundation/PhraseSet.h"
#include "Foundation/PlainText.h"
#include "Understanding/TillMoney.h"

#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace pellam::CountryMoney {
namespace {

// A country's signs, in plain form, and the form of its money.
struct Country
{
    QString money;
    PhraseSet signs;
};

const QList<Country> &countries()
{
    static const QList<Country> table{
        {u"RM"_s,
         PhraseSet({u"sdn bhd"_s, u"bhd"_s, u"berhad"_s, u"malaysia"_s, u"selangor"_s, u"johor"_s, u"kuala lumpur"_s,
                    u"pulau pinang"_s, u"penang"_s, u"perak"_s, u"kedah"_s, u"melaka"_s, u"negeri sembilan"_s,
                    u"pahang"_s, u"terengganu"_s, u"kelantan"_s, u"sabah"_s, u"sarawak"_s, u"putrajaya"_s})},
        {u"₹"_s, PhraseSet({u"gstin"_s, u"pvt ltd"_s, u"private limited"_s, u"india"_s})},
        {u"€"_s, PhraseSet({u"ust idnr"_s, u"ust id"_s, u"mwst"_s, u"siret"_s, u"p iva"_s, u"partita iva"_s,
                            u"btw nr"_s, u"btw nummer"_s, u"nif"_s})},
    };
    return table;
}

// The one currency the paper prints, as printed without spaces; empty when it prints none or several.
QString printedCurrency(const QString &text)
{
    QString found;
    for (const Regex::Match &match : TillMoney::currency().matches(text)) {
        QString written = match.captured(text);
        written.remove(u' ');
        if (!found.isEmpty() && written != found)
            return {};
        found = written;
    }
    return found;
}

} // namespace

std::optional<QString> ofPaper(const QString &text)
{
    const QString plainText = Classifier::plain(text);
    std::optional<QString> found;
    for (const Country &country : countries()) {
        if (!country.signs.any(plainText))
            continue;
        if (found)
            return std::nullopt;
        found = country.money;
    }
    return found;
}

QString written(const QString &total, const QString &text)
{
    if (total.isEmpty() || !total.front().isDigit())
        return total;
    if (const QString printed = printedCurrency(text); !printed.isEmpty())
        return printed + total;
    return ofPaper(text).value_or(QString()) + total;
}

} // namespace pellam::CountryMoney
