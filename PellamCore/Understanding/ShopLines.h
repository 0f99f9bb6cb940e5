// The lines a shop prints around its name on a receipt: those that never name it (greetings, opening hours,
// slogans) and those that name it away from the top (the card slip, the footer's tax line, the web or e-mail address).
#pragma once

#include "Foundation/Regex.h"

#include <QString>
#include <QStringList>

#include <optional>

// Pure functions over patterns built once on first use (safe under concurrent first use): any thread may call them.
// Nothing fails: a paper without such a line gives none.
namespace pellam::Letterhead {

// The label of a European shop's tax or trade registration ("USt-IdNr.", "SIRET", "NIF", "P.IVA", "KvK",
// "VAT Reg").
const Regex &taxLabel();

// A greeting ("Herzlich willkommen!", "Bienvenue"), opening hours ("Mo-Fr 6:00-18:30", "Ouvert 7j/7 de 7h à 20h")
// or a slogan (two words of four letters or more in lower case, "Frisch gebacken seit 1921", or an age: "depuis
// 1987") or a card slip's heading: printed around a shop's name, never its name.
bool isShopNotice(const QString &line);

// The merchant line of a card terminal's slip: of the three lines below the slip's heading ("Kartenzahlung",
// "CARTE BANCAIRE", "PINBETALING", "CARD PAYMENT"), the first with a word of three letters and no digit (not a
// terminal or receipt number) that `never` does not reject.
std::optional<QString> slipMerchant(const QStringList &lines, bool (*never)(const QString &));

// The company a footer's tax line signs with, the last such line first: the part before the label when it carries a
// company form ("Hofmeister Backwaren GmbH · USt-IdNr. DE 281 443 907"), else the line above it when that one does.
std::optional<QString> taxLineShop(const QStringList &lines);

// The shop named by its e-mail address ("contact@cave-dubreuil.fr"), else by its web address
// ("www.boulangerie-lemaire.fr") when the paper also prints a tax registration ("USt-IdNr.", "SIRET", "NIF",
// "P.IVA", "KvK", "VAT Reg"): a bare web address may be the till maker's. The line of the paper that spells the
// address's name with spaces ("CAVE DUBREUIL"), else the name itself, its hyphens as spaces, each word capitalised
// ("Boulangerie Lemaire"). The last address printed wins: a shop signs at the bottom.
std::optional<QString> addressShop(const QString &text);

} // namespace pellam::Letterhead
