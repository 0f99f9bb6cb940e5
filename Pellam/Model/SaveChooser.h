// Asks the user where to save a file the application writes for them.
#pragma once

#include "Foundation/FileUrl.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace pellam {

// Main thread only. Cancelling, closing or a dialog that can't be shown all give nothing.
class SaveChooser
{
public:
    // What the dialog shows: its title (the sentence saying what is saved), the proposed file name and the one kind of
    // file allowed, as a name filter ("Zip archives (*.zip)").
    struct Ask
    {
        QString title;
        QString proposedName;
        QString filter;
    };

    virtual ~SaveChooser() = default;

    // The place the user chose, or nothing.
    virtual QCoro::Task<std::optional<FileUrl>> chooseSave(Ask ask) = 0;

    // The desktop's save dialog (the desktop portal's where there is one), opened in the home folder; it asks before
    // replacing a file. Without a widget application it shows nothing (one log line).
    static std::shared_ptr<SaveChooser> dialog();
};

} // namespace pellam
