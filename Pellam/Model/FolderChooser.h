// Asks the user which folder to watch.
#pragma once

#include "Foundation/FileUrl.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class QFileDialog;

namespace pellam {

// Main thread only. Cancelling, closing or a chooser that can't be shown all give nothing.
class FolderChooser
{
public:
    virtual ~FolderChooser() = default;

    // The folder the user chose, or nothing.
    virtual QCoro::Task<std::optional<FileUrl>> chooseFolder() = 0;

    // The desktop's folder dialog (the desktop portal's chooser where there is one): folders only, one at most, opened
    // in the user's home, the accept button reading "Add Folder". Without a widget application it shows nothing (one
    // log line).
    static std::shared_ptr<FolderChooser> dialog();
    // The desktop's folder dialog opened in `folder`, folders only (new ones may be made), the accept button reading
    // `accept`: the folder chosen, or nothing.
    static QCoro::Task<std::optional<FileUrl>> chooseIn(FileUrl folder, QString accept);
    // Opens `dialog` window-modal and answers its first chosen file once it closes, or nothing;
    // the dialog goes once it has answered.
    static QCoro::Task<std::optional<FileUrl>> answer(QFileDialog *dialog);
};

} // namespace pellam
