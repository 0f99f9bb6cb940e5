// The Naming pane's example, dimming and status line.
#include "Screens/Settings/NamingRows.h"

#include "Model/AppModel.h"
#include "Model/NamingWords.h"
#include "Model/Preferences.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

NamingRows::NamingRows(AppModel &model, QObject *parent) : PaneRecord(model, parent)
{
    connect(&model, &AppModel::aiStatusChanged, this, &NamingRows::statusChanged);
}

QString NamingRows::shownAfter(const NameBuilder::Example &example, bool renaming)
{
    return renaming ? example.after : u"Name kept, sorted into Finance"_s;
}

QString NamingRows::statusLine(ModelStatus status)
{
    // Shown as they are, like the sidebar's: the Linux wording is already in the sentences.
    return NamingWords::statusOf(status).explanation();
}

bool NamingRows::renaming() const
{
    return m_model.preferences().settings().renameFiles;
}

QString NamingRows::before() const
{
    return NameBuilder::example(m_model.preferences().settings()).before;
}

QString NamingRows::after() const
{
    const PellamSettings &settings = m_model.preferences().settings();
    return shownAfter(NameBuilder::example(settings), settings.renameFiles);
}

bool NamingRows::datePositionEnabled() const
{
    return m_model.preferences().settings().dateStyle != PellamSettings::DateStyle::none;
}

QString NamingRows::statusLine() const
{
    return statusLine(m_model.aiStatus());
}

} // namespace pellam
