// Keepsakes of occasion folders: a highlight film or a photo journal written into the folder, one at a time.
#pragma once

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace pellam {

// Made and owned by the model, living as long as it; main thread only. It owns the marker of the keepsake being
// made. The film and the journal are drawn away from the main thread by their makers. A maker that fails is told in
// one sentence by `failed`; nothing fails towards the caller.
class Keepsakes : public QObject
{
    Q_OBJECT

public:
    enum class Kind : quint8 { reel, journal };

    // The attribute a written keepsake carries, so that it is never material for a later one.
    static constexpr const char *marker = "user.quillory.keepsake";
    // How long the film is asked to run.
    static constexpr double reelSeconds = 30;

    // `showMade` shows a keepsake made in the file manager; none shows nothing (a test profile).
    explicit Keepsakes(std::function<void(const QUrl &file)> showMade);

    // "reel" or "journal"; nothing for any other text.
    static QString rawValue(Kind kind);
    static std::optional<Kind> kind(const QString &text);
    // The marker's value while the keepsake of that kind is made for `folder`: the folder with the raw value appended.
    static FileUrl key(Kind kind, const FileUrl &folder);
    // Where the keepsake goes: "<title> highlights.mp4" or "<title> journal.pdf" in the folder (the title made safe
    // as a file name, the folder's name when nothing is left of it), else the first numbered name after it that is
    // free: nothing is replaced, not even a keepsake made here. Blocks on the file system; any thread.
    static FileUrl output(Kind kind, const FileUrl &folder, const QString &title);

    // The key of the keepsake being made; none while idle.
    const std::optional<FileUrl> &makingKeepsake() const { return m_making; }
    // Makes the keepsake of the folder's visible files (earlier films and keepsakes left out); returns at once. Dropped
    // while another keepsake is made. The marker is set before the work starts and cleared when it ends; the file made
    // is shown.
    void make(Kind kind, const FileUrl &folder, const QString &title);

signals:
    void makingKeepsakeChanged();
    // A keepsake couldn't be made: the sentence for the user.
    void failed(const QString &message);

private:
    static QCoro::Task<> run(QPointer<Keepsakes> self, Kind kind, FileUrl folder, QString title);
    void finish(const std::optional<FileUrl> &made, const std::optional<QString> &failure, Kind kind);
    void setMaking(const std::optional<FileUrl> &key);

    std::function<void(const QUrl &file)> m_showMade;
    std::optional<FileUrl> m_making;
};

} // namespace pellam
