// Sentences that hold a count: the one table that pairs each such sentence with its wording for one.
#pragma once

#include <QString>

// Pure functions over a fixed table; any thread.
namespace pellam::CountWording {

// The localised wording of the count sentence `many` (its "%lld" or "%1" stands for the count) for `count`: for one,
// the singular the table pairs with `many`, localised as its own text; else `many` localised. A singular keeps a
// "%1" for the caller's arg(), and holds the "1" itself for "%lld". A `many` the table lacks reads as itself for one
// too and leaves one log line: add it to the table.
QString forCount(qint64 count, const QString &many);
// The same with the count written into it in plain digits.
QString counted(qint64 count, const QString &many);

} // namespace pellam::CountWording
