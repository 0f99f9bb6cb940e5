// The Learned section's rules: whether it shows, its lesson rows and forgetting them.
#pragma once

#include "Look/RowList.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace pellam {

class AppModel;

// Made over the one model, which must outlive it; main thread only. It owns its row list, which follows the model's
// lessons (the model forgets with the snap spring). Forgetting goes through the model, which saves the lessons
// at once; a row key that is no longer listed forgets nothing.
class LearnedSectionModel : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(LearnedSectionModel)
    QML_UNCREATABLE("The Learned section's rules belong to the settings window")
    Q_PROPERTY(bool shows READ shows NOTIFY lessonsChanged)
    // One row per lesson, taught kinds first, each list newest first: key, title, detail.
    Q_PROPERTY(RowList *rows READ rows CONSTANT)
    Q_PROPERTY(QString namesChosen READ namesChosen NOTIFY lessonsChanged)

public:
    explicit LearnedSectionModel(AppModel &model, QObject *parent = nullptr);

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

private:
    void update();

    AppModel &m_model;
    RowList m_rows;
};

} // namespace pellam
