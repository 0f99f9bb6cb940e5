// The folder names that group destinations into cards: a folder inside one of them is labelled with both names.
#pragma once

#include <QSet>
#include <QString>

namespace pellam::ProposalFamilies {

// The default folder of every category that has one, and "Events". Made once; it does not follow folders the user
// renamed. Any thread.
const QSet<QString> &families();

} // namespace pellam::ProposalFamilies
