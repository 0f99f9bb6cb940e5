// The Learned section's rows and forgetting.
#include "Screens/Settings/LearnedSectionModel.h"

#include "Screens/Settings/LearnedRows.h"

#include "Model/AppModel.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

LearnedSectionModel::LearnedSectionModel(AppModel &model, QObject *parent)
    : QObject(parent), m_model(model), m_rows({"key", "title", "detail"})
{
    connect(&model, &AppModel::lessonsChanged, this, &LearnedSectionModel::update);
    connect(&model, &AppModel::lessonsChanged, this, &LearnedSectionModel::lessonsChanged);
    update();
}

bool LearnedSectionModel::shows() const
{
    return LearnedRows::shows(m_model.lessons());
}

QString LearnedSectionModel::namesChosen() const
{
    return LearnedRows::namesChosen(m_model.lessons().renamed.size());
}

void LearnedSectionModel::forget(const QString &key)
{
    for (const LearnedRows::Row &row : LearnedRows::rows(m_model.lessons())) {
        if (row.key != key)
            continue;
        if (row.placed)
            m_model.forgetPlace(row.word, row.folder);
        else
            m_model.forgetKind(row.word);
        return;
    }
}

void LearnedSectionModel::forgetEverything()
{
    m_model.forgetAllLessons();
}

void LearnedSectionModel::update()
{
    QList<QVariantMap> rows;
    for (const LearnedRows::Row &row : LearnedRows::rows(m_model.lessons()))
        rows.append({{u"key"_s, row.key}, {u"title"_s, row.title}, {u"detail"_s, row.detail}});
    m_rows.update(rows);
}

} // namespace pellam
