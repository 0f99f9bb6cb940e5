// The placed widgets' settings file.
#include "PlacedWidgets.h"

#include "WidgetsLogging.h"

#include <QSettings>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace pellam::PlacedWidgets {
namespace {

// Keeps the placed widgets in an INI file as a QSettings array, with a kind, a size and a position
// per entry. write() stores kinds and families as their code strings and read() looks them up
// again, so changing a code makes entries already saved under the old one unreadable.
const QString group = u"widgets"_s;

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

} // namespace

FileUrl standardFile()
{
    return FileUrl::fromPath(configFolder() + u"/Pellam/QuilloryWidgets.conf"_s);
}

FileUrl standardAutostart()
{
    return FileUrl::fromPath(configFolder() + u"/autostart/com.quillory.app.Widgets.desktop"_s);
}

QList<PlacedWidget> read(const FileUrl &file)
{
    QSettings settings(file.path(), QSettings::IniFormat);
    QList<PlacedWidget> widgets;
    // A missing file or array counts 0 entries and gives an empty list.
    const int count = settings.beginReadArray(group);
    for (int n = 0; n < count; ++n) {
        settings.setArrayIndex(n);
        const auto kind = WidgetKinds::kind(settings.value(u"kind"_s).toString());
        const auto family = WidgetKinds::family(settings.value(u"family"_s).toString());
        // The two null tests come first, since the last one dereferences both. A rejected entry is
        // skipped alone; the others keep their order.
        if (!kind || !family || !WidgetKinds::of(*kind).families.contains(*family)) {
            qCInfo(logWidgetsProgram) << "Left out a widget of unknown kind or size in" << file.path();
            continue;
        }
        widgets.append({*kind, *family, {settings.value(u"x"_s).toInt(), settings.value(u"y"_s).toInt()}});
    }
    settings.endArray();
    return widgets;
}

void write(const FileUrl &file, const QList<PlacedWidget> &widgets)
{
    QSettings settings(file.path(), QSettings::IniFormat);
    // Without this, a list shrinking from 3 widgets to 2 would leave the third one's keys in the
    // file.
    settings.remove(group);
    settings.beginWriteArray(group, int(widgets.size()));
    for (int n = 0; n < widgets.size(); ++n) {
        settings.setArrayIndex(n);
        settings.setValue(u"kind"_s, WidgetKinds::of(widgets[n].kind).code);
        settings.setValue(u"family"_s, WidgetKinds::code(widgets[n].family));
        settings.setValue(u"x"_s, widgets[n].position.x());
        settings.setValue(u"y"_s, widgets[n].position.y());
    }
    settings.endArray();
    // Writes the file now, so that status() can report a failed write; left to the destructor, it
    // would happen after the check.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        qCWarning(logWidgetsProgram) << "Placed widgets not saved:" << file.path();
}

} // namespace pellam::PlacedWidgets
