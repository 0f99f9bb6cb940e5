// The Naming pane's example, dimming and status line.
#include "Screens/Settings/NamingRows.h"

#include "Model/LanguageModelStatus.h"
#include "Model/NamingWords.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

NamingRows::NamingRows(QObject *parent) : PaneRules(parent)
{
    // The status line also depends on whether there is a view, which the model's own signal
    // doesn't tell.
    connect(this, &PaneRules::viewChanged, this, &NamingRows::statusChanged);
}

void NamingRows::follow(const SettingsViewModel::Parts &parts)
{
    connect(&parts.modelStatus, &LanguageModelStatus::statusChanged, followed(), [this] { emit statusChanged(); });
}

QString NamingRows::shownAfter(const NameBuilder::Example &example, bool renaming)
{
    // The example's new name is passed over when names are kept, since no file would get it.
    return renaming ? example.after : u"Name kept, sorted into Finance"_s;
}

QString NamingRows::statusLine(ModelStatus status)
{
    // Shown as they are, like the sidebar's: the Linux wording is already in the sentences.
    return NamingWords::statusOf(status).explanation();
}

bool NamingRows::renaming() const
{
    return settings().renameFiles;
}

QString NamingRows::before() const
{
    // Built from the current settings on each read, so nothing has to be kept in step with them.
    return NameBuilder::example(settings()).before;
}

QString NamingRows::after() const
{
    // One copy serves both the example and the renaming flag, so the two can't come from different
    // settings.
    const PellamSettings current = settings();
    return shownAfter(NameBuilder::example(current), current.renameFiles);
}

bool NamingRows::datePositionEnabled() const
{
    return settings().dateStyle != PellamSettings::DateStyle::none;
}

QString NamingRows::statusLine() const
{
    // The static overload holds the wording; this one only picks the status to put into it.
    return statusLine(parts() ? parts()->modelStatus.status() : ModelStatus::unavailable);
}

} // namespace pellam
