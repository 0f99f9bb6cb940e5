// What a bill bills for, or that a paper is a penalty notice, as its heading says it in English, German, French,
// Spanish, Italian, Dutch or Portuguese, named in the English words file names use.
#pragma once

#include "Records/FileContent.h"

#include <QString>

#include <optional>

// Pure functions over word tables made on first use (safe under concurrent first use): any thread may call them.
// Nothing fails: a line that names no such kind gives none.
namespace pellam::BillKinds {

// The kind a heading line names: a bill word with what it bills for ("Jahresabrechnung Strom", "Stromrechnung",
// "Facture d'électricité", "Bolletta luce" give "electricity bill"; "Rechnung Internet & Telefon" gives "internet and
// phone bill", at most two services, in the order electricity, gas, water, heating, internet, phone), or a penalty
// notice's own words ("Bußgeldbescheid", "Avis de contravention", "Multa de tráfico" give "penalty notice"). A bill
// word alone ("Rechnung", "Facture") says no more than an invoice does, and gives none.
std::optional<QString> ofLine(const QString &line);

// The first kind named by the paper's large-print headings, then by its first 8 lines.
std::optional<QString> of(const FileContent &content);

} // namespace pellam::BillKinds
