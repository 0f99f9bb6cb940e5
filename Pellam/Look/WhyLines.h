// The lines that tell what the naming engine found in a file: one per reason, with the symbol of its kind and a
// tooltip that names the kind. WhyLines.qml draws the rows.
#pragma once

#include "Records/Reason.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace pellam {

struct WhyLine
{
    QString symbol;
    QString text;
    // The kind's lead-in followed by the text ("Seen in it: a receipt").
    QString help;

    friend bool operator==(const WhyLine &, const WhyLine &) = default;
};

// Pure; any thread (the lead-ins are looked up through the interface-text cache).
namespace WhyLines {

QString symbol(Reason::Kind kind);
QString leadIn(Reason::Kind kind);
// The first `limit` reasons, in order; none for a limit below one.
QList<WhyLine> lines(const QList<Reason> &reasons, int limit);
// The same as maps with the keys "symbol", "text" and "help", for WhyLines.qml.
QVariantList rows(const QList<Reason> &reasons, int limit);

} // namespace WhyLines

} // namespace pellam
