// The engine settings: how they load, and what every change of them keeps in step.
#include "Model/AppModel.h"

#include "Foundation/Logging.h"
#include "Platform/UserDefaults.h"

#include <QJsonDocument>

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

} // namespace

// Fields the user never chose follow the defaults of this version; a stored value that doesn't decode is passed
// over with one log line and the defaults stand.
void AppModel::loadSettings()
{
    const UserDefaults &stored = *m_services.profile.defaults;
    const QStringList chosen = stored.strings(u"chosenSettings"_s).value_or(QStringList());
    m_chosenSettings = QSet<QString>(chosen.cbegin(), chosen.cend());
    if (const auto data = stored.data(u"settings"_s)) {
        try {
            const PellamSettings decoded = json::Coder<PellamSettings>::decode(QJsonDocument::fromJson(*data).object());
            m_settings = decoded.keeping(m_chosenSettings);
        } catch (const std::exception &error) {
            qCWarning(logRecords) << "Stored settings don't decode:" << error.what();
        }
    }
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
