// Stand-in for the flights of files between the pond and the cards until the sorting stage lands: draws nothing.
import QtQuick

Item {
    property QtObject deck
}
