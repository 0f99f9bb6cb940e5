// How often the user kept a file's own name, by kind.
#include "Model/AppModel.h"

#include "Platform/UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellam {

namespace {

using namespace Qt::StringLiterals;

// The stored counts, an object from kind to count kept as JSON data (the preferences file keeps no dictionaries);
// anything else counts as empty, so the next count writes a fresh object over it.
QJsonObject keptNameCounts(const std::optional<QByteArray> &stored)
{
    if (!stored)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(*stored);
    const QJsonObject counts = document.object();
    const bool counted = std::all_of(counts.begin(), counts.end(), [](const QJsonValueConstRef &count) {
        const double number = count.toDouble(-1);
        return number >= 0 && number <= std::numeric_limits<int>::max() && std::floor(number) == number;
    });
    return document.isObject() && counted ? counts : QJsonObject();
}

} // namespace

void AppModel::noteKeptName(FileCategory category)
{
    const QString key = u"keptNames"_s;
    QJsonObject counts = keptNameCounts(m_services.profile.defaults->data(key));
    counts.insert(category.rawValue(), counts.value(category.rawValue()).toInt() + 1);
    writeKey(key, QJsonDocument(counts).toJson(QJsonDocument::Compact));
}

} // namespace pellam
