// Filling the bars' texts.
#include "Screens/FolderView/Page/TopBarText.h"

#include "Look/CountWording.h"

#include <QLocale>

namespace pellam::TopBarText {

QString fill(QString text, const QString &placeholder, const QString &value)
{
    const qsizetype at = text.indexOf(placeholder);
    return at < 0 ? text : text.replace(at, placeholder.size(), value);
}

QString number(qint64 value)
{
    return QLocale().toString(value);
}

QString counted(qint64 count, const QString &many)
{
    return fill(CountWording::forCount(count, many), QStringLiteral("%lld"), number(count));
}

} // namespace pellam::TopBarText
