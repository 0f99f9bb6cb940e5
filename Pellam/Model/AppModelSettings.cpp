// The engine settings: how they load, and what every change of them keeps in step.
#include "Model/AppModel.h"

#include "Foundation/Logging.h"
#include "Platform/UserDefaults.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

namespace {

// The settings with the fields that never read a page again taken from `previous`.
PellamSettings namingPart(PellamSettings settings, const PellamSettings &previous)
{
    settings.tagsFiles = previous.tagsFiles;
    settings.notesForSpotlight = previous.notesForSpotlight;
    settings.automatic = previous.automatic;
    settings.timing = previous.timing;
    return settings;
}

QStringList sortedList(const QSet<QString> &set)
{
    QStringList list(set.cbegin(), set.cend());
    std::sort(list.begin(), list.end());
    return list;
}

// The stored settings, and whether they decoded whole.
struct StoredSettings
{
    std::optional<PellamSettings> settings;
    bool whole = false;
};

// Tries the whole document, then the document without the rules that don't decode.
StoredSettings decodeStored(const QByteArray &data)
{
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject()) {
        qCWarning(logRecords) << "Stored settings aren't a JSON object; the defaults stand";
        return {};
    }
    QJsonObject object = document.object();
    try {
        return {json::Coder<PellamSettings>::decode(object), true};
    } catch (const DecodingError &error) {
        qCWarning(logRecords) << "Stored settings don't decode whole:" << error.what();
    }
    QJsonArray kept;
    for (const QJsonValue &rule : object.value("rules"_L1).toArray()) {
        try {
            json::Coder<Rule>::decode(rule);
            kept.append(rule);
        } catch (const DecodingError &error) {
            qCWarning(logRecords) << "A stored rule is passed over:" << error.what();
        }
    }
    object.insert("rules"_L1, kept);
    try {
        return {json::Coder<PellamSettings>::decode(object), false};
    } catch (const DecodingError &error) {
        qCWarning(logRecords) << "Stored settings don't decode; the defaults stand:" << error.what();
    }
    return {};
}

} // namespace

// Fields the user never chose follow the defaults of this version. Stored data that doesn't decode whole is copied
// to "settingsUnreadable" before the next change can overwrite it; its rules that decode, and the rest, are kept.
void AppModel::loadSettings()
{
    UserDefaults &stored = *m_services.profile.defaults;
    const std::optional<QByteArray> data = stored.data(u"settings"_s);
    StoredSettings decoded;
    if (data) {
        decoded = decodeStored(*data);
        if (!decoded.whole)
            stored.set(u"settingsUnreadable"_s, *data);
    }
    if (const auto chosen = stored.strings(u"chosenSettings"_s))
        m_chosenSettings = QSet<QString>(chosen->cbegin(), chosen->cend());
    else if (decoded.settings)
        m_chosenSettings = PellamSettings::differing(*decoded.settings, PellamSettings());
    m_settings = decoded.settings.value_or(PellamSettings()).keeping(m_chosenSettings);
    m_automaticSince = stored.date(u"automaticSince"_s);
    const QStringList ignored = stored.strings(u"ignored"_s).value_or(QStringList());
    m_ignored = QSet<QString>(ignored.cbegin(), ignored.cend());
}

void AppModel::setSettings(const PellamSettings &value)
{
    const PellamSettings previous = m_settings;
    assign(m_settings, value, &AppModel::settingsChanged);
    settingsChangedFrom(previous);
}

void AppModel::settingsChangedFrom(const PellamSettings &previous)
{
    const QJsonValue encoded = json::Coder<PellamSettings>::encode(m_settings);
    writeKey(u"settings"_s, QJsonDocument(encoded.toObject()).toJson(QJsonDocument::Compact));

    const QSet<QString> changed = PellamSettings::differing(previous, m_settings);
    if (!m_chosenSettings.contains(changed)) {
        m_chosenSettings.unite(changed);
        writeKey(u"chosenSettings"_s, sortedList(m_chosenSettings));
    }

    if (m_settings.automatic != previous.automatic) {
        std::optional<QDateTime> since;
        if (m_settings.automatic)
            since = QDateTime::currentDateTimeUtc();
        assign(m_automaticSince, since, &AppModel::automaticSinceChanged);
        if (since)
            writeKey(u"automaticSince"_s, *since);
        else
            m_services.profile.defaults->remove(u"automaticSince"_s);
        // Desktop notifications need no permission here, so switching on asks nothing.
    }

    if (namingPart(m_settings, previous) != previous) {
        for (const FileUrl &folder : m_states.keys())
            scan(folder, false);
    }
}

void AppModel::setIgnored(const QSet<QString> &value)
{
    assign(m_ignored, value, &AppModel::ignoredChanged);
    writeKey(u"ignored"_s, sortedList(m_ignored));
}

} // namespace pellam
