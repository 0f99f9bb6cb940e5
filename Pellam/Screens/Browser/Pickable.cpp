// The picking rules of browser entries.
#include "Screens/Browser/Pickable.h"

namespace pellam::Pickable {

Pick pickFor(Qt::KeyboardModifiers modifiers)
{
    if (modifiers.testFlag(Qt::ControlModifier))
        return Pick::toggle;
    if (modifiers.testFlag(Qt::ShiftModifier))
        return Pick::add;
    return Pick::only;
}

QVariantMap dragData(const QUrl &fileUrl)
{
    // One URL per line, each line ended by CR LF.
    return {{QStringLiteral("text/uri-list"), QString(fileUrl.toString(QUrl::FullyEncoded) + QStringLiteral("\r\n"))},
            {QString::fromLatin1(insideMark), QStringLiteral("com.quillory.app")}};
}

} // namespace pellam::Pickable
