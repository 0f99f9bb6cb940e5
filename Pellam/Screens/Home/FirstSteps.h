// The first-run card's rules: which folder to open, what the card says and which buttons it offers.
#pragma once

#include "Foundation/FileUrl.h"
#include "Model/FolderState.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Pure: any thread.
namespace pellam::FirstSteps {

// What the card's first button does; none: only "Take the Lesson" shows.
enum class Button { none, addFolder, lookThemOver };

struct Card
{
    QString title;
    QString detail;
    Button first = Button::none;
    friend bool operator==(const Card &, const Card &) = default;
};

// The first watched folder with a waiting proposal, else the first watched folder, else none.
std::optional<FileUrl> target(const QList<FileUrl> &folders, const QHash<FileUrl, FolderState> &states);
// The card for the number of waiting proposals and whether there is a folder to open.
Card card(int pending, bool hasTarget);
// The button's title ("Add a Folder…", "Look Them Over"); empty for none.
QString buttonTitle(Button button);

} // namespace pellam::FirstSteps
