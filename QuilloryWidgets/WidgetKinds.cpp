// The kinds' table and their entry views' values.
#include "WidgetKinds.h"

#include "WidgetFaceText.h"

#include <QCoreApplication>

using namespace Qt::Literals::StringLiterals;

namespace pellam::WidgetKinds {

// Keeps the fixed table of widget kinds and translates between stored codes, enum values and what
// a window needs. Codes from outside come in through kind() and family(), which give nothing for
// an unknown spelling; the enum values then lead to a description, a size and the values of a
// face. The table lives until the program ends, so references from all() and of() stay valid.
const QList<Description> &all()
{
    // Built once, at the first call, and the texts are translated at that moment: a translator
    // installed later doesn't change them.
    static const QList<Description> kinds = {
        {WidgetKind::pond,
         u"pond"_s,
         QCoreApplication::translate("QuilloryWidgets", "Pond"),
         QCoreApplication::translate("QuilloryWidgets",
                                     "Files waiting to be sorted, and how many Quillory sorted this week."),
         {WidgetFamily::small, WidgetFamily::medium}},
        {WidgetKind::comingUp,
         u"comingUp"_s,
         QCoreApplication::translate("QuilloryWidgets", "Coming Up"),
         QCoreApplication::translate("QuilloryWidgets", "Bills to pay and papers to renew, read from your files."),
         {WidgetFamily::medium, WidgetFamily::large}},
    };
    return kinds;
}

const Description &of(WidgetKind kind)
{
    // Relies on the table's order, pond first. A kind added or moved there needs this line changed
    // too.
    return all()[kind == WidgetKind::pond ? 0 : 1];
}

std::optional<WidgetKind> kind(const QString &code)
{
    for (const Description &description : all()) {
        if (description.code == code)
            return description.kind;
    }
    return std::nullopt;
}

QString code(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small:
        return u"small"_s;
    case WidgetFamily::medium:
        return u"medium"_s;
    case WidgetFamily::large:
        return u"large"_s;
    }
    return {};
}

std::optional<WidgetFamily> family(const QString &code)
{
    for (const WidgetFamily family : {WidgetFamily::small, WidgetFamily::medium, WidgetFamily::large}) {
        // Qualified because the parameter `code` hides the function. Comparing against code()
        // keeps the spellings in one place; case matters, so "Small" isn't found.
        if (WidgetKinds::code(family) == code)
            return family;
    }
    return std::nullopt;
}

QString familyName(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small:
        return QCoreApplication::translate("QuilloryWidgets", "Small");
    case WidgetFamily::medium:
        return QCoreApplication::translate("QuilloryWidgets", "Medium");
    case WidgetFamily::large:
        return QCoreApplication::translate("QuilloryWidgets", "Large");
    }
    return {};
}

QSize size(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::small:
        return {170, 170};
    case WidgetFamily::medium:
        return {364, 170};
    case WidgetFamily::large:
        return {364, 382};
    }
    // Reached only by a value outside the enum; the default QSize is invalid, -1 by -1.
    return {};
}

QVariantMap face(WidgetKind kind, WidgetFamily family, const WidgetSnapshot &snapshot)
{
    const QVariantMap values = WidgetFaceText::toVariant(snapshot);
    if (kind == WidgetKind::pond)
        return {{u"snapshot"_s, values}, {u"wide"_s, family == WidgetFamily::medium}};
    // Coming Up comes in medium and large, so 3 is the medium's count.
    const int shown = family == WidgetFamily::large ? 8 : 3;
    return {{u"items"_s, WidgetFaceText::leading(values.value(u"comingUp"_s).toList(), shown)}};
}

} // namespace pellam::WidgetKinds
