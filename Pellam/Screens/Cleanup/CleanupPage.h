// The Clean Up page's rules: the heading and its line, the similar-photo sets, the groups of suggestions, the Trash
// confirmation, and what each button asks of the model.
#pragma once

#include "Model/CleanUp.h"

#include "Insights/CleanupItem.h"
#include "Reading/Pictures/BestShot.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pellam {

class CloserLooks;

// Made by the main window over the model's parts (tests make their own), which must outlive it; main thread only. It
// keeps one state of its own, `trashing`, the items waiting for the Trash confirmation; everything else is read from
// the model's clean-up part as it changes. Nothing fails here: an unknown file does nothing, and failed moves come
// back as the model's message. Nothing is ever deleted: items go to "Old files" or, once confirmed, to the Trash.
//
// `similarSets` entries: key (the best photo), bestName, bestTile, bestHelp, others [{key, tile, name}] (the first
// seven), more ("+1" or ""), count ("1 near copy"). `groups` entries: title, accent, items [{key, name, tile, detail}].
class CleanupPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The clean-up page is made over the application model")
    Q_PROPERTY(bool empty READ empty NOTIFY changed)
    Q_PROPERTY(QString headingBefore READ headingBefore NOTIFY changed)
    Q_PROPERTY(QString headingAccent READ headingAccent NOTIFY changed)
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(bool lookingForCleanup READ lookingForCleanup NOTIFY changed)
    Q_PROPERTY(bool lookingForSimilar READ lookingForSimilar NOTIFY changed)
    Q_PROPERTY(bool showsSimilar READ showsSimilar NOTIFY changed)
    Q_PROPERTY(bool keepsBestOfEach READ keepsBestOfEach NOTIFY changed)
    Q_PROPERTY(QVariantList similarSets READ similarSets NOTIFY changed)
    Q_PROPERTY(QVariantList groups READ groups NOTIFY changed)
    // The title of the Trash confirmation; empty while none is asked.
    Q_PROPERTY(QString trashTitle READ trashTitle NOTIFY trashingChanged)
    // {symbol, title, detail} of what the page looks for, shown while it is empty.
    Q_PROPERTY(QVariantList watches READ watches CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    struct Parts
    {
        CleanUp &cleanUp;
        CloserLooks &closerLooks;
        // Shows a file selected in the desktop's file manager.
        std::function<void(const QUrl &file)> showItem;
    };

    // Where the lists are read; none: the clean-up part's own. Tests give their own lists and announce them through the
    // part's change signals.
    struct Services
    {
        std::function<QList<CleanupItem>()> cleanup;
        std::function<QList<SimilarPhotos>()> similar;
    };

    // One group of suggestions of one reason.
    struct Group
    {
        QString title;
        QString accent;
        QList<CleanupItem> items;
    };

    explicit CleanupPage(Parts parts, Services services = {}, QObject *parent = nullptr);

    // The rules, pure: any thread.
    // Installers, then very large, then untouched files, each in the suggestions' order; empty groups left out.
    static QList<Group> groupsOf(const QList<CleanupItem> &items);
    // The line under the heading.
    static QString lineFor(const QList<CleanupItem> &cleanup, bool lookingForCleanup, bool anySimilar);
    // The explanation, then (but for a large file) the size, then the folder holding it.
    static QString detail(const CleanupItem &item);
    // "Move “Setup.dmg” to the Trash?" for one item, "Move 3 files to the Trash?" for more; empty for none.
    static QString trashTitle(const QList<CleanupItem> &items);
    // "1 near copy", "5 near copies".
    static QString nearCopies(qsizetype count);
    // "" up to seven near copies, else "+" and how many are beyond the seventh.
    static QString more(qsizetype count);

    bool empty() const;
    QString headingBefore() const;
    QString headingAccent() const;
    QString line() const;
    bool lookingForCleanup() const { return m_parts.cleanUp.lookingForCleanup(); }
    bool lookingForSimilar() const { return m_parts.cleanUp.lookingForSimilar(); }
    bool showsSimilar() const { return !m_services.similar().isEmpty() || lookingForSimilar(); }
    bool keepsBestOfEach() const { return m_services.similar().size() >= 2; }
    QVariantList similarSets() const;
    QVariantList groups() const;
    QString trashTitle() const { return trashTitle(m_trashing); }
    static QVariantList watches();
    static QVariantMap texts();
    const QList<CleanupItem> &trashing() const { return m_trashing; }

    // The page shows (again), or "Look Again": the model looks, unless it is looking already.
    Q_INVOKABLE void lookAgain();
    Q_INVOKABLE void setAside(const QString &file);
    Q_INVOKABLE void setAllAside(int group);
    // Asks before moving the item, or the group's items, to the Trash.
    Q_INVOKABLE void trash(const QString &file);
    Q_INVOKABLE void trashAll(int group);
    Q_INVOKABLE void confirmTrash();
    Q_INVOKABLE void cancelTrash();
    Q_INVOKABLE void keepBest(const QString &best);
    Q_INVOKABLE void keepBestOfEach();
    Q_INVOKABLE void keepAll(const QString &best);
    // A suggestion in the viewer among every suggestion; a photo among its set.
    Q_INVOKABLE void open(const QString &file);
    Q_INVOKABLE void openPhoto(const QString &photo, const QString &best);
    Q_INVOKABLE void reveal(const QString &file);

signals:
    void changed();
    void trashingChanged();

private:
    std::optional<CleanupItem> item(const QString &file) const;
    std::optional<SimilarPhotos> set(const QString &best) const;
    void setTrashing(QList<CleanupItem> items);

    Parts m_parts;
    Services m_services;
    QList<CleanupItem> m_trashing;
};

} // namespace pellam
