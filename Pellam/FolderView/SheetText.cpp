// Filling the sheets' texts.
#include "FolderView/SheetText.h"

#include "Localized.h"

#include <QLocale>

namespace pellam::SheetText {

QString filled(const QString &text, const QStringList &values)
{
    QString result = localized(text);
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype count = result.indexOf(u"%lld", from);
        const qsizetype piece = result.indexOf(u"%@", from);
        if (count < 0 && piece < 0)
            break;
        const bool isCount = count >= 0 && (piece < 0 || count < piece);
        const qsizetype at = isCount ? count : piece;
        result.replace(at, isCount ? 4 : 2, value);
        // A value that holds a placeholder itself is never filled again.
        from = at + value.size();
    }
    return result;
}

QString number(qint64 value)
{
    return QLocale().toString(value);
}

} // namespace pellam::SheetText
