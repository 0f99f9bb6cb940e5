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
        if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
            qCWarning(logFiles) << "No folder dialog without a widget application";
            co_return std::nullopt;
        }
        auto *dialog = new QFileDialog;
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        // The home, not the folder the program happened to start in.
        dialog->setDirectory(QDir::homePath());
        dialog->setLabelText(QFileDialog::Accept, QApplication::translate("AppModel", "Add Folder"));
        co_return co_await answer(dialog);
    }
};

} // namespace

QCoro::Task<std::optional<FileUrl>> FolderChooser::answer(QFileDialog *opened)
{
    // Opened window-modal rather than run in a nested event loop, so the model's tasks go on meanwhile.
    QPointer<QFileDialog> dialog = opened;
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    std::optional<FileUrl> chosen;
    if (dialog && result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
        chosen = FileUrl::fromPath(dialog->selectedFiles().constFirst());
    if (dialog)
        dialog->deleteLater();
    co_return chosen;
}

std::shared_ptr<FolderChooser> FolderChooser::dialog()
{
    return std::make_shared<DialogChooser>();
}

} // namespace pellam
