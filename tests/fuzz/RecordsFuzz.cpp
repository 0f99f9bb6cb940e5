// Stored records: JSON as every record's decoder takes it, history rows and "history.json", and property lists as
// the content cache keeps its readings. A history entry that decodes must encode and read back the same.
#include "History/HistoryFile.h"
#include "Platform/PropertyList.h"
#include "Records/FileContent.h"
#include "Records/HistoryEntry.h"
#include "Records/Moment.h"
#include "Records/PellamSettings.h"
#include "Records/PrintedCode.h"
#include "Records/Reason.h"
#include "Records/Rule.h"
#include "fuzz/FuzzInput.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdio>
#include <cstdlib>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

// Turns a DecodingError into an empty result, since a refused input is an ordinary outcome here.
// Other exceptions pass through and end the run.
template <typename Record> std::optional<Record> decoded(const QJsonValue &value)
{
    try {
        return json::Coder<Record>::decode(value);
    } catch (const DecodingError &) {
        return std::nullopt;
    }
}

void decodeEveryRecord(const QJsonValue &value)
{
    if (const auto entry = decoded<HistoryEntry>(value)) {
        // If the second decoding fails it gives an empty optional, which is unequal to the entry,
        // so that ends the process as well as a changed field does.
        if (decoded<HistoryEntry>(json::Coder<HistoryEntry>::encode(*entry)) != entry) {
            std::fprintf(stderr, "A history entry read back otherwise after encoding\n");
            std::abort();
        }
    }
    (void)decoded<FileContent>(value);
    (void)decoded<PellamSettings>(value);
    (void)decoded<Rule>(value);
    (void)decoded<Reason>(value);
    (void)decoded<Moment>(value);
    (void)decoded<PrintedCode>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzz::bytes(data, size);
    const QJsonDocument document = QJsonDocument::fromJson(bytes.toByteArray());
    if (document.isObject())
        decodeEveryRecord(document.object());
    // For text that isn't JSON, and for a document that is an object, array() is empty and the
    // loop does nothing.
    for (const QJsonValue &element : document.array())
        decodeEveryRecord(element);

    // The same bytes are tried again as a property list. Only a map at the root can stand for a
    // record; other roots are passed over.
    if (const auto tree = plist::decode(bytes); tree && tree->typeId() == QMetaType::QVariantMap)
        decodeEveryRecord(plist::toJsonRecord(tree->toMap()));
    // The refusal is swallowed so that the run still reaches the history file reading below.
    try {
        (void)historyEntryFromRow(bytes.toByteArray());
    } catch (const DecodingError &) {
    }
    (void)readHistoryFile(fuzz::fileHolding(bytes, u"history.json"_s));
    return 0;
}
