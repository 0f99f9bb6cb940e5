// The QML module "Pellam", linked in statically, imported once for the whole test program.
#include <QtPlugin>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(PellamPlugin)
