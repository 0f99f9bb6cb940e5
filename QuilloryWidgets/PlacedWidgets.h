// The widgets placed on the desktop, kept in the program's own settings file between runs.
#pragma once

#include "Foundation/FileUrl.h"
#include "WidgetKinds.h"

#include <QList>
#include <QPoint>

namespace pellam {

struct PlacedWidget
{
    WidgetKind kind;
    WidgetFamily family;
    QPoint position; // the window's top left corner on the desktop

    friend bool operator==(const PlacedWidget &, const PlacedWidget &) = default;
};

// Stateless; main thread (Qt's settings files are not shared across threads here).
namespace PlacedWidgets {

// "$XDG_CONFIG_HOME/Pellam/QuilloryWidgets.conf".
FileUrl standardFile();
// "$XDG_CONFIG_HOME/autostart/com.quillory.app.Widgets.desktop".
FileUrl standardAutostart();

// The widgets in the file in their order; a missing file gives none, and a widget of a kind or family the file
// doesn't spell right (or a family its kind doesn't come in) is left out.
QList<PlacedWidget> read(const FileUrl &file);
// Writes the list over the file; a failure leaves one log line.
void write(const FileUrl &file, const QList<PlacedWidget> &widgets);

} // namespace PlacedWidgets
} // namespace pellam
