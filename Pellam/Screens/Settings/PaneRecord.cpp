// Reading and writing the engine settings by their stored keys.
#include "Screens/Settings/PaneRecord.h"

#include "Look/AppLogging.h"
#include "Model/AppModel.h"
#include "Model/Preferences.h"

#include "Records/PellamSettings.h"

#include <QJsonObject>

namespace pellam {

PaneRecord::PaneRecord(AppModel &model, QObject *parent) : QObject(parent), m_model(model)
{
    connect(&model.preferences(), &Preferences::settingsChanged, this, &PaneRecord::settingsChanged);
}

QVariantMap PaneRecord::settings() const
{
    // The same encoding that set() starts from, so a key read here is a key that set() accepts.
    return json::Coder<PellamSettings>::encode(m_model.preferences().settings()).toObject().toVariantMap();
}

void PaneRecord::set(const QString &key, const QVariant &value)
{
    QJsonObject record = json::Coder<PellamSettings>::encode(m_model.preferences().settings()).toObject();
    const QJsonValue written = QJsonValue::fromVariant(value);
    // Only the JSON type is compared: the number 1 is turned down for a Boolean field, while any
    // string passes for a field stored as a string. Without the key test, insert() would add a new
    // field.
    if (!record.contains(key) || record.value(key).type() != written.type()) {
        qCWarning(logScreens) << "Settings pane: no field" << key << "takes" << value;
        return;
    }
    record.insert(key, written);
    try {
        // Decoding comes before the write, so when it throws, setSettings() is not called and the
        // stored record stays as it was.
        m_model.preferences().setSettings(json::Coder<PellamSettings>::decode(record));
    } catch (const DecodingError &error) {
        qCWarning(logScreens) << "Settings pane: field" << key << "refused" << value << error.what();
    }
}

} // namespace pellam
