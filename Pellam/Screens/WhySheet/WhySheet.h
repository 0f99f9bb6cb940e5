// The why sheet's rules: which explanation it shows, the file's names, the kind the engine took it for, what it saw,
// why it wasn't sure, and its two buttons. WhySheet.qml binds to these and draws.
#pragma once

#include "Model/CloserLooks.h"
#include "Model/FileManager.h"

#include <QFont>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

// Made by whoever hosts the sheet, over the model's closer looks, which must outlive it. Main thread only; keeps no
// state but the explanation shown. The sheet is presented while the model's `explaining` holds a value; it shows that
// explanation, and keeps showing the last one while it closes. The model fills the proposal in under the same id, so
// the sheet follows it in place; a new id is a new presentation. Nothing fails here.
class WhySheet : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(WhySheetModel)
    QML_UNCREATABLE("The why sheet's rules belong to its host")
    // The model explains a file: the host shows the sheet.
    Q_PROPERTY(bool presented READ presented NOTIFY presentedChanged)
    Q_PROPERTY(QUrl tile READ tile NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    // "was …" with the name before the last change, only when that change renamed the file; else empty.
    Q_PROPERTY(QString formerName READ formerName NOTIFY changed)
    // The proposal is still worked out: the spinner and "Reading it again…" show.
    Q_PROPERTY(bool reading READ reading NOTIFY changed)
    Q_PROPERTY(QString kind READ kind NOTIFY changed)
    // The sentence shown instead of the reasons when the proposal has none; empty otherwise.
    Q_PROPERTY(QString plainSentence READ plainSentence NOTIFY changed)
    // At most `reasonsShown` reasons as WhyLines rows.
    Q_PROPERTY(QVariantList lines READ lines NOTIFY changed)
    Q_PROPERTY(QStringList doubts READ doubts NOTIFY changed)
    // The fixed texts: titleBefore, titleAccent, reading, sawHeading, doubtsHeading, show, done (headings in caps).
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    static constexpr int reasonsShown = 6;

    WhySheet(CloserLooks &looks, FileManager::Services fileManager = FileManager::Services::standard(),
             QObject *parent = nullptr);

    bool presented() const { return m_looks.explaining().has_value(); }
    const std::optional<CloserLooks::Explanation> &shown() const { return m_shown; }
    QUrl tile() const;
    QString name() const;
    QString formerName() const;
    bool reading() const;
    QString kind() const;
    QString plainSentence() const;
    QVariantList lines() const;
    QStringList doubts() const;
    QVariantMap texts() const;

    // The "was …" line of a history entry: empty unless the last change renamed the file, canonically equivalent
    // names counting as the same. Pure.
    static QString formerName(const HistoryEntry &entry);
    // `name` as it fits in `lines` lines of `width` in `font`, wrapped anywhere: whole when it fits, else with its
    // middle left out, so that its start and extension stay. Main thread (font metrics).
    Q_INVOKABLE static QString fitted(const QString &name, const QFont &font, qreal width, int lines);

    // Selects the file in the desktop's file manager (else opens its folder); the sheet stays.
    Q_INVOKABLE void showInFileManager() const;
    // Closes the sheet: the model explains nothing any more.
    Q_INVOKABLE void dismiss();

signals:
    void presentedChanged();
    void changed();

private:
    void follow();
    const Proposal *proposal() const;

    CloserLooks &m_looks;
    FileManager::Services m_fileManager;
    std::optional<CloserLooks::Explanation> m_shown;
    bool m_presented = false;
};

} // namespace pellam
