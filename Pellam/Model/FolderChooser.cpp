/*
 * Lets the user pick a folder in Qt's file dialog and gives the choice back through a coroutine.
 * The chooser made by dialog() settles the starting folder and button text and passes them to
 * chooseIn(), which builds the dialog and hands it to answer(). That last step opens it, waits for
 * it to finish, reads the selection and disposes of it.
 */
#include "Model/FolderChooser.h"

#include "Foundation/Logging.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDir>
#include <QFileDialog>
#include <QPointer>

namespace pellam {

namespace {

class DialogChooser final : public FolderChooser
{
public:
    QCoro::Task<std::optional<FileUrl>> chooseFolder() override
    {
        // The home, not the folder the program happened to start in.
        return chooseIn(FileUrl::fromPath(QDir::homePath()), QApplication::translate("AppModel", "Add Folder"));
    }
};

} // namespace

QCoro::Task<std::optional<FileUrl>> FolderChooser::answer(QFileDialog *opened)
{
    // Opened window-modal rather than run in a nested event loop, so the model's tasks go on meanwhile.
    QPointer<QFileDialog> dialog = opened;
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    // Other code runs during this wait and may delete the dialog, so every later use goes through
    // the QPointer, which is null by then.
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    std::optional<FileUrl> chosen;
    if (dialog && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = FileUrl::fromPath(dialog->selectedFiles().constFirst());
    // Deferred, since this may be running inside the dialog's own finished signal, where deleting
    // the sender at once would be unsafe.
    if (dialog)
        dialog->deleteLater();
    co_return chosen;
}

QCoro::Task<std::optional<FileUrl>> FolderChooser::chooseIn(FileUrl folder, QString accept)
{
    // QFileDialog is a widget, and widgets can't be created without a QApplication; a plain
    // QGuiApplication fails this cast too.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCWarning(logFiles) << "No folder dialog without a widget application";
        co_return std::nullopt;
    }
    auto *dialog = new QFileDialog;
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setDirectory(folder.path());
    dialog->setLabelText(QFileDialog::Accept, accept);
    co_return co_await answer(dialog);
}

std::shared_ptr<FolderChooser> FolderChooser::dialog()
{
    return std::make_shared<DialogChooser>();
}

} // namespace pellam
