// The two widgets the desktop can hold, their sizes, and what each shows of a summary.
#pragma once

#include "WidgetSnapshot.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace pellam {

enum class WidgetKind { pond, comingUp };
enum class WidgetFamily { small, medium, large };

// Pure and stateless: any thread.
namespace WidgetKinds {

// One kind as the gallery offers it: its stored code ("pond", "comingUp"), the names shown and the families it comes
// in, smallest first.
struct Description
{
    WidgetKind kind;
    QString code;
    QString displayName;
    QString description;
    QList<WidgetFamily> families;
};

// Pond, then Coming Up.
const QList<Description> &all();
const Description &of(WidgetKind kind);
std::optional<WidgetKind> kind(const QString &code);

// "small", "medium", "large" as stored, and their names shown in the gallery.
QString code(WidgetFamily family);
std::optional<WidgetFamily> family(const QString &code);
QString familyName(WidgetFamily family);
// The window's size in device-independent pixels: 170 square, 364 by 170, 364 by 382.
QSize size(WidgetFamily family);

// What the entry view of `kind` in `family` draws of `snapshot`: "snapshot" (as the faces take it), "wide" (the pond
// face's wide layout, exactly for the medium family) and "items" (the first 8 coming-up items for the large family,
// else the first 3).
QVariantMap face(WidgetKind kind, WidgetFamily family, const WidgetSnapshot &snapshot);

} // namespace WidgetKinds
} // namespace pellam
