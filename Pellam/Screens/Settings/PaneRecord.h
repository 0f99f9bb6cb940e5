// The engine settings as a settings pane reads and writes them: the record's fields by their stored keys.
#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pellam {

class AppModel;

// Base of the panes' rules. Made over the one model, which must outlive it; main thread only. `settings` is the
// record as stored (JSON keys and values: Booleans, case names, lists); `settingsChanged` follows every change of the
// record, from anywhere. `set` writes one field through the model, so each control change is one write of the
// record (the model saves it and rescans when naming changed). A key the record doesn't have, or a value of the wrong
// type, writes nothing and leaves one log line.
class PaneRecord : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QVariantMap settings READ settings NOTIFY settingsChanged)

public:
    explicit PaneRecord(AppModel &model, QObject *parent = nullptr);

    QVariantMap settings() const;
    Q_INVOKABLE void set(const QString &key, const QVariant &value);

signals:
    void settingsChanged();

protected:
    AppModel &m_model;
};

} // namespace pellam
