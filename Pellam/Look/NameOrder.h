// Names in the order a file manager lists them: numbers as people read them, letter case aside, in the user's locale.
#pragma once

#include <QStringList>

#include <vector>

// Pure; any thread. Nothing fails: without a collator the names compare as plain text (one log line).
namespace pellam::NameOrder {

// The place of each name when sorted ("file2" before "file10"); names that compare equal share one place.
std::vector<int> ranks(const QStringList &names);

} // namespace pellam::NameOrder
