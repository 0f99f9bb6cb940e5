// What the viewer's insight panel shows beside a file: three points about it, its language and a translation, its
// key details and, for a recording or film, what is said in it.
#pragma once

#include "Model/DetailsCardModel.h"
#include "Screens/Viewer/RecordingCardModel.h"
#include "Screens/Viewer/ViewerServices.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace pellam {

// Made by the viewer over its services, which outlive it. Main thread only. Setting `url` reads the file afresh:
// the previous file's text and language go at once, so nothing of it is offered or translated; reading and
// translating that started for a file no longer shown are dropped when they end. Nothing fails: what can't be read
// or translated is said in a sentence.
class InsightPanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the viewer")
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool reading READ reading NOTIFY changed)
    // The summary's points; empty while there are none.
    Q_PROPERTY(QStringList points READ points NOTIFY changed)
    // Why there are no points, once read; empty while reading or with points.
    Q_PROPERTY(QString noPoints READ noPoints NOTIFY changed)
    // The translation section: shown, its label ("Written in French"), the button's title, and what came back.
    Q_PROPERTY(bool translatable READ translatable NOTIFY changed)
    Q_PROPERTY(QString writtenIn READ writtenIn NOTIFY changed)
    Q_PROPERTY(QString translateTitle READ translateTitle NOTIFY changed)
    Q_PROPERTY(bool translating READ translating NOTIFY changed)
    Q_PROPERTY(QString translated READ translated NOTIFY changed)
    Q_PROPERTY(QString translationProblem READ translationProblem NOTIFY changed)
    // A recording or film: the recording card shows.
    Q_PROPERTY(bool recording READ recording NOTIFY urlChanged)
    // None when the services read no key details.
    Q_PROPERTY(DetailsCardModel *detailsCard READ detailsCard CONSTANT)
    Q_PROPERTY(RecordingCardModel *recordingCard READ recordingCard CONSTANT)
    // The fixed texts: label, reading, onComputer.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    // The fewest characters whose language is told, and the fewest worth summing up.
    static constexpr qsizetype fewestCharacters = 41;
    // How much of the text is translated.
    static constexpr qsizetype translatedCharacters = 1800;

    explicit InsightPanelModel(const ViewerServices &services, QObject *parent = nullptr);
    ~InsightPanelModel() override;

    // Pure: any thread.
    // Why a file read has no points: too short, the model failed, or the model's state.
    static QString noPointsSentence(qsizetype characters, ModelStatus status);
    // Whether a text written in `written` (a BCP 47 code) is offered to the user of `userLanguage` (an ISO 639
    // code, empty when the locale has none): the two base languages differ.
    static bool foreign(const QString &written, const QString &userLanguage);
    // A file whose type, from its name, is sound or film.
    static bool isRecording(const QUrl &file);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    bool reading() const { return m_reading; }
    QStringList points() const { return m_points.value_or(QStringList()); }
    QString noPoints() const;
    bool translatable() const;
    QString writtenIn() const;
    QString translateTitle() const;
    bool translating() const { return m_translating; }
    QString translated() const { return m_translated.value_or(QString()); }
    QString translationProblem() const { return m_translationProblem.value_or(QString()); }
    bool recording() const { return isRecording(m_url); }
    DetailsCardModel *detailsCard() const { return m_detailsCard.get(); }
    RecordingCardModel *recordingCard() const { return m_recordingCard.get(); }
    QVariantMap texts() const;
    const QString &text() const { return m_text; }
    const std::optional<QString> &written() const { return m_written; }

    // Translates the beginning of the text into the user's language; once per file.
    Q_INVOKABLE void translate();

signals:
    void urlChanged();
    void changed();
    // The reading of the file shown ended.
    void read();
    // A translation for the file shown ended.
    void translationDone();

private:
    static QCoro::Task<> readFile(QPointer<InsightPanelModel> panel, quint64 generation);
    static QCoro::Task<> translateText(QPointer<InsightPanelModel> panel, quint64 generation, QString sample,
                                       QString from, QString to);
    static QString userLanguage();

    const ViewerServices &m_services;
    QUrl m_url;
    QString m_text;
    std::optional<QStringList> m_points;
    bool m_reading = true;
    std::optional<QString> m_written;
    bool m_translating = false;
    std::optional<QString> m_translated;
    std::optional<QString> m_translationProblem;
    quint64 m_generation = 0;
    std::unique_ptr<DetailsCardModel> m_detailsCard;
    std::unique_ptr<RecordingCardModel> m_recordingCard;
};

} // namespace pellam
