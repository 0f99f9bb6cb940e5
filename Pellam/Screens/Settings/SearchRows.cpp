// The Finding Files pane's choices and the index's status line.
#include "Screens/Settings/SearchRows.h"

#include "Look/Localized.h"
#include "Model/Preferences.h"

namespace pellam {

using namespace Qt::Literals::StringLiterals;

SearchRows::SearchRows(QObject *parent) : PaneRules(parent)
{
    // A new view can bring other preferences and another index, so both signals go out; the pane's
    // five properties are notified by one or the other.
    connect(this, &PaneRules::viewChanged, this, [this] {
        emit choicesChanged();
        emit indexChanged();
    });
}

// Each connection takes followed() as its context object, so it ends when that object is
// destroyed. The preferences' signals refresh the choices and the index's signals refresh the
// status; neither passes a value, so bindings read the getters again.
void SearchRows::follow(const SettingsViewModel::Parts &parts)
{
    const auto choices = [this] { emit choicesChanged(); };
    connect(&parts.preferences, &Preferences::searchStyleChanged, followed(), choices);
    connect(&parts.preferences, &Preferences::searchReadsInsidesChanged, followed(), choices);
    // The index is optional; without one the status stays at the sentence for an empty index and
    // no signal is needed.
    if (parts.index) {
        const auto index = [this] { emit indexChanged(); };
        connect(parts.index, &IndexedSearch::indexingChanged, followed(), index);
        connect(parts.index, &IndexedSearch::indexedFilesChanged, followed(), index);
    }
}

QString SearchRows::styleHelp(SearchStyle style)
{
    return style == SearchStyle::smart
               ? localized(u"Understands what you ask: \u201Cselfies from March\u201D is photos of people, dated "
                           u"March. Only files that really match are shown, each with why."_s)
               : localized(u"Like the file manager's search: every word in a file's name, or in the text desktop "
                           u"search knows. Nothing more clever."_s);
}

QString SearchRows::status(const std::optional<IndexProgress> &indexing, int indexedFiles)
{
    // Plain integers: QString::number never groups digits.
    if (indexing)
        return localized(u"Reading %1 of %2 files\u2026"_s)
            .arg(QString::number(indexing->done), QString::number(indexing->total));
    // Progress was tested first, so a count is shown only when no refresh is reading. A count of 0
    // falls through to the sentence below.
    if (indexedFiles > 0)
        return localized(u"%1 files in the index."_s).arg(QString::number(indexedFiles));
    return localized(u"The index fills in while Quillory is open."_s);
}

QString SearchRows::searchStyle() const
{
    return caseOf(&Preferences::searchStyle, SearchStyle(SearchStyle::smart));
}

void SearchRows::setSearchStyle(const QString &value)
{
    choose(&Preferences::setSearchStyle, value);
}

QString SearchRows::styleHelp() const
{
    // The style makes a round trip through its raw value, so the help describes the same style
    // that searchStyle() reports, with smart standing in for a name that is no case.
    return styleHelp(SearchStyle::fromRawValue(searchStyle()).value_or(SearchStyle::smart));
}

bool SearchRows::searchReadsInsides() const
{
    // Without a view the switch reads as on.
    return !parts() || parts()->preferences.searchReadsInsides();
}

void SearchRows::setSearchReadsInsides(bool on)
{
    if (parts())
        parts()->preferences.setSearchReadsInsides(on);
}

QString SearchRows::status() const
{
    // parts() is null while no view is set, so it is tested before the index pointer is read.
    const IndexedSearch *index = parts() ? parts()->index : nullptr;
    return index ? status(index->indexing(), index->indexedFiles()) : status(std::nullopt, 0);
}

bool SearchRows::indexing() const
{
    return parts() && parts()->index && parts()->index->indexing().has_value();
}

void SearchRows::readEverythingAgain()
{
    // rebuildIndex may be an empty function, and calling an empty std::function throws, so it is
    // tested first. A call during a refresh is dropped, not queued.
    if (parts() && parts()->rebuildIndex && !indexing())
        parts()->rebuildIndex();
}

} // namespace pellam
