// What a bill bills for, or that a paper is a penalty notice, from its heading in seven languages.
#include "Understanding/BillKinds.h"

#include "Foundation/PhraseSet.h"
#include "Foundation/PlainText.h"

using namespace Qt::Literals::StringLiterals;

namespace pellam::BillKinds {
namespace {

// A service billed, with its words in the seven languages, plain.
struct Service
{
    // The English word that goes into the result: ofLine() joins these names and adds " bill".
    QString name;
    QStringList words;
    QStringList compoundStarts; // how a German compound with "rechnung" begins: "Stromrechnung"
};

// Row order matters: ofLine() walks the table from the top and keeps the first two services it
// finds, so moving a row changes both the order of the names and which service is dropped when a
// line has three.
const QList<Service> &services()
{
    // Compound starts are compared from the first letter, so "erdgas" needs its own entry beside
    // "gas", which "erdgasrechnung" does not begin with.
    static const QList<Service> table{
        {u"electricity"_s,
         {u"electricity"_s, u"strom"_s, u"électricité"_s, u"electricite"_s, u"electricidad"_s, u"luz"_s, u"luce"_s,
          u"elettricità"_s, u"energia elettrica"_s, u"elektriciteit"_s, u"stroom"_s, u"eletricidade"_s,
          u"energia elétrica"_s},
         {u"strom"_s}},
        {u"gas"_s, {u"gas"_s, u"gaz"_s, u"gás"_s, u"erdgas"_s}, {u"gas"_s, u"erdgas"_s}},
        {u"water"_s, {u"water"_s, u"wasser"_s, u"eau"_s, u"agua"_s, u"acqua"_s, u"água"_s}, {u"wasser"_s}},
        {u"heating"_s,
         {u"heating"_s, u"heizung"_s, u"heizkosten"_s, u"fernwärme"_s, u"chauffage"_s, u"calefacción"_s,
          u"riscaldamento"_s, u"verwarming"_s, u"stadsverwarming"_s, u"aquecimento"_s},
         {u"heiz"_s, u"fernwärme"_s}},
        {u"internet"_s,
         {u"internet"_s, u"broadband"_s, u"dsl"_s, u"glasfaser"_s, u"fibre"_s, u"fibra"_s, u"glasvezel"_s},
         {u"internet"_s, u"dsl"_s}},
        {u"phone"_s,
         {u"phone"_s, u"mobile"_s, u"telefon"_s, u"mobilfunk"_s, u"handy"_s, u"téléphone"_s, u"telephone"_s,
          u"teléfono"_s, u"telefono"_s, u"móvil"_s, u"movil"_s, u"cellulare"_s, u"telefonia"_s, u"telefoon"_s,
          u"mobiel"_s, u"telefonie"_s, u"telefone"_s, u"telemóvel"_s, u"telecomunicações"_s},
         {u"telefon"_s, u"handy"_s, u"mobilfunk"_s}},
    };
    return table;
}

// The words a bill calls itself by; "Rechnung" also ends German compounds ("Jahresabrechnung").
const PhraseSet &billWords()
{
    static const PhraseSet words({u"bill"_s, u"rechnung"_s, u"abrechnung"_s, u"jahresabrechnung"_s,
                                  u"verbrauchsabrechnung"_s, u"facture"_s, u"factura"_s, u"recibo"_s, u"bolletta"_s,
                                  u"fattura"_s, u"nota"_s, u"jaarnota"_s, u"eindafrekening"_s, u"jaarafrekening"_s,
                                  u"factuur"_s, u"rekening"_s, u"fatura"_s, u"conta"_s});
    return words;
}

// A penalty notice's own words: a fine to pay, not a bill for a service.
const PhraseSet &penaltyWords()
{
    static const PhraseSet words(
        {u"penalty charge notice"_s, u"penalty notice"_s, u"fixed penalty"_s, u"parking fine"_s, u"bußgeldbescheid"_s,
         u"bussgeldbescheid"_s, u"verwarnungsgeld"_s, u"avis de contravention"_s, u"amende forfaitaire"_s, u"multa"_s,
         u"boletín de denuncia"_s, u"boletin de denuncia"_s, u"verbale di contravvenzione"_s,
         u"verbale di accertamento"_s, u"boete"_s, u"bekeuring"_s, u"coima"_s, u"auto de contraordenação"_s});
    return words;
}

// The German compounds of the line that end in "rechnung" ("stromrechnung"), without that ending.
QStringList compoundStarts(const QString &plainLine)
{
    QStringList starts;
    for (const QString &word : plainLine.split(u' ', Qt::SkipEmptyParts)) {
        // "rechnung" has 8 letters, so the bare word is passed over and no start is empty.
        // "stromrechnung" leaves "strom"; "abrechnung" leaves "ab", which names no service but
        // still marks the line as a bill.
        if (word.endsWith(u"rechnung"_s) && word.size() > 8)
            starts.append(word.chopped(8));
    }
    return starts;
}

// A prefix test, not equality, because letters may stand between the service and the ending:
// "heizkostenabrechnung" leaves "heizkostenab", which begins with "heiz". False when there are no
// starts.
bool startsAny(const QStringList &starts, const QStringList &words)
{
    return std::any_of(starts.begin(), starts.end(), [&](const QString &start) {
        return std::any_of(words.begin(), words.end(), [&](const QString &word) { return start.startsWith(word); });
    });
}

} // namespace

std::optional<QString> ofLine(const QString &line)
{
    const QString plainLine = Classifier::plain(line);
    // Asked before the bill words, so a line that holds both kinds of word is a penalty notice.
    if (penaltyWords().any(plainLine))
        return u"penalty notice"_s;
    const QStringList compounds = compoundStarts(plainLine);
    // A service alone, such as "Internet", is no bill. A compound is enough without a listed bill
    // word, since it carries "rechnung" itself.
    if (!billWords().any(plainLine) && compounds.isEmpty())
        return std::nullopt;
    QStringList billed;
    for (const Service &service : services()) {
        const bool said = std::any_of(service.words.begin(), service.words.end(),
                                      [&](const QString &word) { return Classifier::has(word, plainLine); });
        // One test for both ways of naming a service, so a line that has the word and the compound
        // adds the name once. After two names the loop runs on without adding.
        if ((said || startsAny(compounds, service.compoundStarts)) && billed.size() < 2)
            billed.append(service.name);
    }
    if (billed.isEmpty())
        return std::nullopt;
    // A single name is joined to nothing and gives "gas bill"; two give "gas and water bill".
    return billed.join(u" and "_s) + u" bill"_s;
}

std::optional<QString> of(const FileContent &content)
{
    // Each line is judged alone: "Rechnung" on one line and "Strom" on the next give no kind.
    // Headings come first, so a kind found there wins over one in the text.
    for (const QString &line : content.headings + Classifier::lines(content.text, 8)) {
        if (auto kind = ofLine(line))
            return kind;
    }
    return std::nullopt;
}

} // namespace pellam::BillKinds
