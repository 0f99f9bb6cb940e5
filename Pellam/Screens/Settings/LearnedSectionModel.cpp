// The Learned section's rows and forgetting.
#include "Screens/Settings/LearnedSectionModel.h"

#include "Screens/Settings/LearnedRows.h"

#include "Model/LessonsKeeping.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// Shows the model's lessons as rows and passes requests to forget back to the model. Nothing is
// removed from the rows directly: the model's lessonsChanged signal leads to update(), which
// rebuilds them, and then to this class's own signal, on which shows and namesChosen are read
// again.
LearnedSectionModel::LearnedSectionModel(QObject *parent) : PaneRules(parent), m_rows({"key", "title", "detail"})
{
    connect(this, &PaneRules::viewChanged, this, &LearnedSectionModel::update);
    connect(this, &PaneRules::viewChanged, this, &LearnedSectionModel::lessonsChanged);
}

void LearnedSectionModel::follow(const SettingsViewModel::Parts &parts)
{
    connect(&parts.lessonsKeeping, &LessonsKeeping::lessonsChanged, followed(), [this] {
        update();
        emit lessonsChanged();
    });
}

Lessons LearnedSectionModel::lessons() const
{
    // Without a view the lessons are empty, which gives no rows and hides the section.
    return parts() ? parts()->lessonsKeeping.lessons() : Lessons();
}

bool LearnedSectionModel::shows() const
{
    return LearnedRows::shows(lessons());
}

QString LearnedSectionModel::namesChosen() const
{
    return LearnedRows::namesChosen(lessons().renamed.size());
}

void LearnedSectionModel::forget(const QString &key)
{
    // The rows are built anew because the list given to the pane holds only key, title and detail,
    // not the word and folder needed here. A "place:" key is a position, so it fits only the
    // lessons it was built from: once entry 0 is gone, "place:2" becomes "place:1".
    for (const LearnedRows::Row &row : LearnedRows::rows(lessons())) {
        if (row.key != key)
            continue;
        // parts() needs no test: without it there are no rows and the loop isn't entered.
        if (row.placed)
            parts()->lessonsKeeping.forgetPlace(row.word, row.folder);
        else
            parts()->lessonsKeeping.forgetKind(row.word);
        return;
    }
}

void LearnedSectionModel::forgetEverything()
{
    if (parts())
        parts()->lessonsKeeping.forgetAll();
}

void LearnedSectionModel::update()
{
    QList<QVariantMap> rows;
    for (const LearnedRows::Row &row : LearnedRows::rows(lessons()))
        rows.append({{u"key"_s, row.key}, {u"title"_s, row.title}, {u"detail"_s, row.detail}});
    m_rows.update(rows);
}

} // namespace pellam
