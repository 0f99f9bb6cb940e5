// The Learned section's rules: whether it shows, its lesson rows and forgetting them.
#pragma once

#include "Screens/Settings/PaneRules.h"

#include "Look/RowList.h"

#include "Naming/Lessons.h"

namespace pellam {

// Made by the Learned section (see PaneRules). It owns its row list, which follows the model's lessons (the model
// forgets with the snap spring). Forgetting goes through the model, which saves the lessons at once; without a view,
// or for a row key that is no longer listed, nothing is forgotten.
class LearnedSectionModel : public PaneRules
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shows READ shows NOTIFY lessonsChanged)
    // One row per lesson, taught kinds first, each list newest first: key, title, detail.
    Q_PROPERTY(RowList *rows READ rows CONSTANT)
    Q_PROPERTY(QString namesChosen READ namesChosen NOTIFY lessonsChanged)

public:
    explicit LearnedSectionModel(QObject *parent = nullptr);

    bool shows() const;
    RowList *rows() { return &m_rows; }
    QString namesChosen() const;

    // Forgets the lesson of the row `key`: every taught kind of its word, or every chosen folder of its word and
    // folder.
    Q_INVOKABLE void forget(const QString &key);
    // Forgets all three lists; the written rules stay.
    Q_INVOKABLE void forgetEverything();

signals:
    void lessonsChanged();

protected:
    void follow(const SettingsViewModel::Parts &parts) override;

private:
    Lessons lessons() const;
    void update();

    RowList m_rows;
};

} // namespace pellam
