// The lesson overlay's model: the step shown, its card, the buttons' work, and the reactions that tick steps.
#pragma once

#include "Model/Lesson.h"
#include "Model/SearchParts.h"
#include "Screens/Lesson/TourCardContent.h"
#include "Screens/Lesson/TourReactions.h"

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace pellam {

class FolderPages;
class HistoryKeeping;
class LanguageModelStatus;
class Navigation;
class Permissions;
class Preferences;
class SearchEntry;
class SortRuns;
class WatchedFolders;

// Made by the main view over the model's parts, which must outlive it; main thread only. It keeps nothing but its
// reactions' state: every value is worked out afresh from the lesson and the parts when one of them tells of a change.
// Nothing fails here: the buttons only call the lesson's operations and the permissions' openers, which report their
// failures themselves.
class TourOverlayModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The lesson overlay is made over the application's model")
    // The step shown by its case name ("start", "pond", …); empty while no lesson runs.
    Q_PROPERTY(QString step READ step NOTIFY stepChanged)
    // The first and last steps sit in the middle over a dimmed window; the others at the bottom.
    Q_PROPERTY(bool centred READ centred NOTIFY stepChanged)
    // TourCardContent::toMap() of the step shown; empty while no lesson runs.
    Q_PROPERTY(QVariantMap card READ card NOTIFY cardChanged)

public:
    struct Parts
    {
        Lesson &lesson;
        Navigation &navigation;
        FolderPages &folderPages;
        SortRuns &sortRuns;
        SearchEntry &searchEntry;
        const Preferences &preferences;
        const WatchedFolders &watchedFolders;
        HistoryKeeping &historyKeeping;
        LanguageModelStatus &modelStatus;
        Permissions &permissions;
        Profile profile;
        Pause pause;
        // Asks the language model's server for its status again, for the status to read.
        std::function<QCoro::Task<>()> askModel;
        // Drops the arriving receipt into the practice folder; may throw. None: PracticeFiles::arrival.
        std::function<QCoro::Task<>(FileUrl folder)> arrival;
    };

    explicit TourOverlayModel(Parts parts, QObject *parent = nullptr);
    ~TourOverlayModel() override;

    QString step() const;
    bool centred() const;
    QVariantMap card() const;
    // The card of the step shown, or none.
    std::optional<TourCardContent> content() const;
    // The step ticked on the overlay; none while nothing is.
    const std::optional<TourStop> &done() const { return m_reactions->done(); }
    // What the overlay watches now.
    TourWatch watch() const;

    // The overlay is shown: changes count from here on.
    Q_INVOKABLE void appeared();
    // A card button's action (TourButton::action): moves, ends or finishes the lesson, or opens a place to switch
    // something on. An action the step shown doesn't offer does nothing.
    Q_INVOKABLE void press(const QString &action);

signals:
    void stepChanged();
    void cardChanged();

private:
    static QCoro::Task<ModelStatus> readModel(std::function<QCoro::Task<>()> ask, QPointer<LanguageModelStatus> status);

    Parts m_parts;
    FileUrl m_practice;
    std::unique_ptr<TourReactions> m_reactions;
};

} // namespace pellam
