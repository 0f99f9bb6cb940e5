// The rules of the sheet in which Quillory asks for the calendar, the contacts or the reminders: whether it shows,
// what it says, and the user's two answers. ConsentSheet.qml binds to these and draws.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace pellam {

class Consent;

// Made by the main view's rules over the model's consent, which must outlive it. Main thread only. The sheet is
// presented while the consent asks; it says what the open question is about, and keeps the last question's words
// while it closes. A second question waiting behind the first shows as soon as the first is answered. Nothing fails.
class ConsentSheet : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ConsentSheetModel)
    QML_UNCREATABLE("The consent sheet's rules belong to the main view")
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    Q_PROPERTY(QString title READ title NOTIFY presentedChanged)
    Q_PROPERTY(QString body READ body NOTIFY presentedChanged)
    // The buttons' words: allow, refuse.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    explicit ConsentSheet(Consent &consent, QObject *parent = nullptr);

    bool presented() const;
    QString title() const;
    QString body() const;
    QVariantMap texts() const;

    // The user's answer to the open question; nothing when none is open.
    Q_INVOKABLE void allow();
    Q_INVOKABLE void refuse();

signals:
    void presentedChanged();

private:
    void follow();

    Consent &m_consent;
    // The store last asked about, kept while the sheet closes.
    QString m_shown;
};

} // namespace pellam
