// The desktop's save dialog.
#include "Model/SaveChooser.h"

#include "Model/FolderChooser.h"

#include "Foundation/Logging.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace pellam {

namespace {

// Turns an Ask into a Qt save dialog and hands it to FolderChooser::answer(), whose result becomes
// the coroutine's own.
class DialogSaver final : public SaveChooser
{
public:
    QCoro::Task<std::optional<FileUrl>> chooseSave(Ask ask) override
    {
        // Widgets need a QApplication; a plain QGuiApplication, or no instance at all, fails this
        // cast.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            qCWarning(logFiles) << "No save dialog without a widget application";
            co_return std::nullopt;
        }
        auto *dialog = new QFileDialog(nullptr, ask.title, QDir::homePath(), ask.filter);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // AnyFile accepts a name that doesn't exist yet, which a new file needs.
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->selectFile(ask.proposedName);
        co_return co_await FolderChooser::answer(dialog);
    }
};

} // namespace

std::shared_ptr<SaveChooser> SaveChooser::dialog()
{
    return std::make_shared<DialogSaver>();
}

} // namespace pellam
