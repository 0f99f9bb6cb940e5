#!/usr/bin/env bash
# The layer checker passes on the engine, the application and the badges as they are and fails, naming the file and the
# line, on copies given an upward or a sideways include, the model's root included by a part, a QML import that reaches
# up or closes a circle, or a badges file reaching into the engine or Qt.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
core=$(mktemp -d)
app=$(mktemp -d)
badges=$(mktemp -d)
trap 'rm -rf "$core" "$app" "$badges"' EXIT

"$top/scripts/check-layers" "$top/PellamCore" "$top/Pellam" "$top/QuilloryBadges"

cp -r "$top/PellamCore/." "$core/"
cp -r "$top/Pellam/." "$app/"
cp -r "$top/QuilloryBadges/." "$badges/"

# fails_with FILE LINE EXPECTED: appends LINE to FILE of the copies, expects the checker to say EXPECTED alone, then
# takes the line out again.
fails_with() {
    local file=$1 line=$2 expected=$3 report
    cp "$file" "$file.kept"
    echo "$line" >>"$file"
    if report=$("$top/scripts/check-layers" "$core" "$app" "$badges"); then
        echo "the checker passed: $line (in $file)"
        exit 1
    fi
    if [ "$report" != "$expected" ]; then
        printf 'the checker said:\n%s\nexpected:\n%s\n' "$report" "$expected"
        exit 1
    fi
    mv "$file.kept" "$file"
}

lines() { wc -l <"$1" | tr -d ' '; }

# The engine: upward, and between peers.
file="$core/Foundation/FileUrl.h"
fails_with "$file" '#include "Moving/Organizer.h"' \
    "Foundation/FileUrl.h:$(($(lines "$file") + 1)): Foundation includes \"Moving/Organizer.h\", which is not below it"
file="$core/Reading/Documents/PdfReading.cpp"
fails_with "$file" '#include "Reading/Media/VideoReader.h"' \
    "Reading/Documents/PdfReading.cpp:$(($(lines "$file") + 1)): Reading/Documents includes \"Reading/Media/VideoReader.h\", which is not below it"

# The application: the model reaching up into the screens, one screen into another, pieces of one screen sideways,
# and a bare name.
file="$app/Model/Profile.cpp"
fails_with "$file" '#include "Screens/Main/MainViewModel.h"' \
    "Model/Profile.cpp:$(($(lines "$file") + 1)): Model includes \"Screens/Main/MainViewModel.h\", which is not below it"
file="$app/Screens/Sidebar/SidebarModel.cpp"
fails_with "$file" '#include "Screens/FolderView/Page/FolderViewModel.h"' \
    "Screens/Sidebar/SidebarModel.cpp:$(($(lines "$file") + 1)): Screens/Sidebar includes \"Screens/FolderView/Page/FolderViewModel.h\", another screen"
file="$app/Screens/FolderView/Card/NameChange.cpp"
fails_with "$file" '#include "Screens/FolderView/Board/BoardLayout.h"' \
    "Screens/FolderView/Card/NameChange.cpp:$(($(lines "$file") + 1)): Screens/FolderView/Card includes \"Screens/FolderView/Board/BoardLayout.h\", which is not below it"
file="$app/Look/Spring.cpp"
fails_with "$file" '#include "Palette.h"' \
    "Look/Spring.cpp:$(($(lines "$file") + 1)): include \"Palette.h\" is not rooted at its tree"

# The model's root: a part and a screen reaching for it instead of the parts they read.
file="$app/Model/Navigation.cpp"
fails_with "$file" '#include "Model/AppModel.h"' \
    "Model/Navigation.cpp:$(($(lines "$file") + 1)): includes \"Model/AppModel.h\", which only its own files and the top layer may"
file="$app/Screens/Sidebar/SidebarModel.h"
fails_with "$file" '#include "Model/AppModel.h"' \
    "Screens/Sidebar/SidebarModel.h:$(($(lines "$file") + 1)): includes \"Model/AppModel.h\", which only its own files and the top layer may"

# QML: a card importing the open card's panel reaches up, and closes a circle where the panel imports the card; a
# piece importing the whole application.
file="$app/Screens/FolderView/Card/FolderCard.qml"
back=$(grep -n '^import Pellam.Screens.FolderView.Card$' "$app/Screens/FolderView/Panel/GroupPanel.qml" | cut -d: -f1)
fails_with "$file" 'import Pellam.Screens.FolderView.Panel' \
    "Screens/FolderView/Card/FolderCard.qml:$(($(lines "$file") + 1)): Screens/FolderView/Card imports Pellam.Screens.FolderView.Panel, which is not below it
Screens/FolderView/Panel/GroupPanel.qml:$back: Screens/FolderView/Panel imports Pellam.Screens.FolderView.Card, which imports it back"
file="$app/Screens/FolderView/Bars/TopBar.qml"
fails_with "$file" 'import Pellam' \
    "Screens/FolderView/Bars/TopBar.qml:$(($(lines "$file") + 1)): imports the whole application"

# The badges: the engine's link and Qt are not theirs to include.
file="$badges/BadgeLink.cpp"
fails_with "$file" '#include "Records/QuilloryLink.h"' \
    "BadgeLink.cpp:$(($(lines "$file") + 1)): includes \"Records/QuilloryLink.h\", which is not its own"
fails_with "$file" '#include <QString>' "BadgeLink.cpp:$(($(lines "$file") + 1)): includes <QString>: no Qt here"

# The engine and the widget views lie under the whole application; the main view may put screens together.
echo '#include "Naming/Pellamer.h"' >>"$app/Look/Spring.cpp"
echo '#include "QuilloryWidgetFace/WidgetSnapshot.h"' >>"$app/Look/Spring.cpp"
echo '#include "Screens/Sidebar/SidebarModel.h"' >>"$app/Screens/Main/MainViewModel.cpp"
"$top/scripts/check-layers" "$core" "$app" "$badges"
echo "the checker holds"
