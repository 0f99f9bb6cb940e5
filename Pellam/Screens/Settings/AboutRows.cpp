// The About pane's version line and support link.
#include "Screens/Settings/AboutRows.h"

#include "Look/Localized.h"

#include <QUrlQuery>

namespace pellam {

using namespace Qt::Literals::StringLiterals;

// The getters take the version and the support address from parts(), or an empty string without
// one, and the static overloads turn these into the line and the mail link.
AboutRows::AboutRows(QObject *parent) : PaneRules(parent) {}

QString AboutRows::versionLine(const QString &version)
{
    // The number goes in after the lookup, so one translation serves every version.
    return localized(u"Version %1"_s).arg(version.isEmpty() ? u"1.0"_s : version);
}

QUrl AboutRows::supportLink(const QString &address)
{
    if (address.isEmpty())
        return {};
    QUrl link(u"mailto:"_s + address);
    QUrlQuery query;
    query.addQueryItem(u"subject"_s, u"Quillory"_s);
    link.setQuery(query);
    return link;
}

QString AboutRows::versionLine() const
{
    return versionLine(parts() ? parts()->version : QString());
}

QUrl AboutRows::supportLink() const
{
    return supportLink(parts() ? parts()->supportAddress : QString());
}

} // namespace pellam
