// The app a screenshot shows, read from the first lines of the text in the picture: "WhatsApp chat Priya Sharma",
// "Paytm Payment successful".
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Pure functions over a constant table: any thread may call them at any time; none fails.
namespace pellam::ScreenApps {

// A title for a screenshot named after the app it shows, or nothing when neither of the first two lines names a
// known app. `text` is the text read in the picture; `title` the title made so far, used as the detail when the
// app's line is the last one. A chat app with a person's name on the next line gives "<app> chat <person>"; any
// other gives the app's name and the next line's first 48 characters, without the app's own name.
std::optional<QString> name(const QString &text, const std::optional<QString> &title);

// A phone's chat in an app name() doesn't know, told by a status bar in the first line ("9:41 5G 87%") and at least
// two lines that speak as people do ("you", "I", "we" in ten languages): "<name> chat" when the line after the status
// bar is one to three capitalised words, else "Chat". Never a line of the messages; nothing for any other text.
std::optional<QString> chat(const QString &text);

// The display names of the apps name() knows ("WhatsApp", "Google Maps"), in the order of its table.
const QStringList &apps();

} // namespace pellam::ScreenApps
