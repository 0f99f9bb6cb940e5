// What the recording card of the viewer's insight panel shows: what is said in a recording or film, in chapters,
// and its transcript copied or saved.
#pragma once

#include "Screens/Viewer/ViewerServices.h"

#include "Search/RecordingOutline.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace pellam {

// Made by the insight panel over the viewer's services, which outlive it. Main thread only. Setting `url` starts
// listening afresh; work for a file no longer shown is dropped. A transcript that can't be written leaves one line
// in the model's message; nothing else fails.
class RecordingCardModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the insight panel")
    Q_PROPERTY(QUrl url READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(bool listening READ listening NOTIFY changed)
    // An outline came: its title ("" for none) and one {time, title, help} per chapter.
    Q_PROPERTY(bool heard READ heard NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QVariantList chapters READ chapters NOTIFY changed)
    // The folder and name the save panel starts with.
    Q_PROPERTY(QUrl suggestedFile READ suggestedFile NOTIFY urlChanged)
    // The fixed texts: label, listening, noSpeech, copy, save.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    // Recordings longer than this, in seconds, get no transcript.
    static constexpr double longest = 7200;

    explicit RecordingCardModel(const ViewerServices &services, QObject *parent = nullptr);

    // Pure: any thread.
    // "m:ss" below an hour, "h:mm:ss" from an hour on, of the whole seconds.
    static QString time(double seconds);
    // The transcript file's text: the title and an empty line, then per chapter "[time] title", its text and an
    // empty line.
    static QString fileText(const RecordingOutline &outline);
    // The recording's name without its extension followed by " transcript.txt", in its folder.
    static QUrl suggestion(const QUrl &recording);

    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url);
    bool listening() const { return m_listening; }
    bool heard() const { return m_outline.has_value(); }
    QString title() const { return m_outline ? m_outline->title.value_or(QString()) : QString(); }
    QVariantList chapters() const;
    QUrl suggestedFile() const { return suggestion(m_url); }
    const std::optional<RecordingOutline> &outline() const { return m_outline; }
    QVariantMap texts() const;

    // Puts the chapters' texts on the clipboard.
    Q_INVOKABLE void copyTranscript();
    // Asks where to save the transcript, then writes it there; nothing when the user cancels.
    Q_INVOKABLE void saveTranscript();
    // Writes the transcript to `file` atomically; false (and the message) when it can't.
    bool save(const QUrl &file);

signals:
    void urlChanged();
    void changed();
    // Listening ended, with an outline or without.
    void heardOut();
    // A save asked for ended: written, cancelled or failed.
    void saveDone();

private:
    static QCoro::Task<> listen(QPointer<RecordingCardModel> card, quint64 generation);
    static QCoro::Task<> saveAs(QPointer<RecordingCardModel> card, RecordingOutline outline);
    bool write(const RecordingOutline &outline, const QUrl &file);

    const ViewerServices &m_services;
    QUrl m_url;
    bool m_listening = true;
    std::optional<RecordingOutline> m_outline;
    quint64 m_generation = 0;
};

} // namespace pellam
