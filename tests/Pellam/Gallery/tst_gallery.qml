// Every block of the look kit on its paper canvas, light and dark, driven through its states and drawn to PNGs.
import QtQuick
import QtTest
import Pellam

Item {
    id: root

    width: 1200
    height: 860

    component Board: Item {
        property alias plainPill: plainPill
        property alias disabledPill: disabledPill
        property alias pillShelf: pillShelf
        property alias seal: seal
        property alias sealShelf: sealShelf
        property alias reveal: reveal
        property alias counter: counter
        property alias title: title
        readonly property var palette: EnvironmentValues.palette

        width: 600
        height: 760

        StudioCanvas {
            anchors.fill: parent
        }
        Column {
            x: 28
            y: 24
            width: parent.width - 56
            spacing: 18

            CapsLabel { label: "Today" }
            MixedTitle { id: title; before: "Sorted "; accent: "today"; size: 30 }
            MixedTitle { templateText: "Import from %@"; accent: "EOS_DIGITAL"; size: 22 }
            Row {
                spacing: 18
                StudioCard {
                    width: 240
                    height: 84
                    Text {
                        x: 16
                        y: 14
                        text: "Finance\n12 files"
                        color: EnvironmentValues.palette.ink
                        font: Studio.font("HiraginoSans-W4", 14 * Studio.textScale)
                    }
                }
                StudioCard {
                    width: 240
                    height: 84
                    highlighted: true
                    CapsLabel { x: 16; y: 16; label: "Needs you"; tint: EnvironmentValues.palette.vermilion }
                    Text {
                        x: 16
                        y: 38
                        text: "3 files wait for a look"
                        color: EnvironmentValues.palette.ink
                        font: Studio.font("HiraginoSans-W4", 14 * Studio.textScale)
                    }
                }
            }
            Item {
                id: pillShelf
                width: parent.width
                height: 64
                Row {
                    x: 12
                    y: 12
                    spacing: 12
                    PillButton { text: "Sort now"; prominent: true }
                    PillButton { id: plainPill; text: "Review" }
                    PillButton { id: disabledPill; text: "Undo"; enabled: false }
                    PillButton { text: "Open folder"; large: true }
                }
            }
            Row {
                spacing: 22
                Item {
                    id: sealShelf
                    width: 72
                    height: 72
                    Hanko { id: seal; anchors.centerIn: parent; text: "済"; size: 40; stamps: true }
                }
                Hanko { anchors.verticalCenter: parent.verticalCenter; text: "新"; size: 24 }
                DottedRing {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    dots: 8
                    spinning: false
                    color: EnvironmentValues.palette.accent
                }
                RollingNumber { id: counter; anchors.verticalCenter: parent.verticalCenter; value: 999 }
                FolderChip { anchors.verticalCenter: parent.verticalCenter; name: "Finance"; category: "invoice" }
            }
            Flow {
                width: parent.width
                spacing: 10
                Repeater {
                    model: ["invoice", "receipt", "bankStatement", "taxDocument", "contract", "idDocument", "ticket",
                            "resume", "studyMaterial", "document", "screenshot", "photo", "graphic", "spreadsheet",
                            "presentation", "ebook", "installer", "archive", "audio", "video", "code", "other"]
                    SymbolIcon { name: Studio.categorySymbol(modelData); size: 22; color: EnvironmentValues.palette.accentText }
                }
            }
            RevealText { id: reveal; text: "Forty-two files found a home" }
        }
    }

    Row {
        Board { id: light; EnvironmentValues.appearance: "light" }
        Board { id: dark; EnvironmentValues.appearance: "dark" }
    }

    Item {
        id: nested
        EnvironmentValues.animationsOff: true
        EnvironmentValues.season: "winter"
        Item {
            id: inner
            Item { id: leaf }
        }
        Item { id: other; EnvironmentValues.quietNumbers: true }
    }

    Item {
        id: behind
        y: 800
        width: 40
        height: 40
        EnvironmentValues.canvasDrawnBehind: true
        StudioCanvas { id: hiddenCanvas; anchors.fill: parent }
    }

    Item {
        id: calm
        x: 100
        y: 800
        width: 300
        height: 40
        EnvironmentValues.animationsOff: true
        MixedTitle { id: calmTitle; before: "Still "; accent: "ink"; size: 20 }
        Hanko { id: calmSeal; x: 200; text: "済"; size: 24; stamps: true }
    }

    DottedRing { id: spinner; x: 420; y: 805; width: 30; height: 30; dots: 8; color: "black" }

    TestCase {
        name: "Gallery"
        when: windowShown

        function save(item, name) {
            verify(camera.save(item, name), name);
        }

        function settle(board) {
            tryCompare(board.reveal, "progress", 1, 3000);
            tryCompare(board.seal.look, "scale", 1, 3000);
            tryVerify(() => board.title.reach >= 1.05 || board.title.still, 3000);
        }

        function test_environmentIsInherited() {
            compare(leaf.EnvironmentValues.animationsOff, true);
            compare(leaf.EnvironmentValues.season, "winter");
            compare(leaf.EnvironmentValues.quietNumbers, false);
            compare(other.EnvironmentValues.quietNumbers, true);
            compare(root.EnvironmentValues.season, "spring");
            compare(root.EnvironmentValues.animationsOff, false);
            compare(light.EnvironmentValues.dark, false);
            compare(dark.EnvironmentValues.dark, true);
            compare(dark.palette.ink, Qt.color("#EEE8DC"));
            compare(light.palette.ink, Qt.color("#2A2723"));

            inner.EnvironmentValues.animationsOff = false;
            compare(leaf.EnvironmentValues.animationsOff, false);
            inner.EnvironmentValues.animationsOff = undefined;
            compare(leaf.EnvironmentValues.animationsOff, true);

            leaf.parent = other;
            compare(leaf.EnvironmentValues.quietNumbers, true);
            leaf.parent = inner;
            compare(leaf.EnvironmentValues.quietNumbers, false);
        }

        function test_canvasDrawnBehindDrawsNothing() {
            // The window's own white shows through.
            compare(camera.pixel(hiddenCanvas, 20, 20), Qt.color("white"));
        }

        function test_galleryLightAndDark() {
            settle(light);
            settle(dark);
            save(light, "gallery-light.png");
            save(dark, "gallery-dark.png");
            verify(camera.pixel(light, 4, 4).r > 0.8, "the light canvas is pale");
            verify(camera.pixel(dark, 4, 4).r < 0.25, "the dark canvas is deep");
        }

        function test_pillStates() {
            for (const board of [light, dark]) {
                const suffix = board === light ? "-light.png" : "-dark.png";
                mouseMove(board.plainPill, 10, 10);
                tryCompare(board.plainPill, "hovered", true);
                tryCompare(board.plainPill.look, "lift", -1);
                save(board.pillShelf, "pill-hovered" + suffix);
                mousePress(board.plainPill, 10, 10);
                tryCompare(board.plainPill, "pressed", true);
                compare(board.plainPill.look.shadowRadius, 2);
                save(board.pillShelf, "pill-pressed" + suffix);
                mouseRelease(board.plainPill, 10, 10);
                mouseMove(board.disabledPill, 10, 10);
                compare(board.disabledPill.look.opacity, 0.45);
                compare(board.disabledPill.look.lift, 0);
                save(board.pillShelf, "pill-disabled" + suffix);
                mouseMove(root, 1, 1);
            }
        }

        function test_sealStamps() {
            settle(light);
            settle(dark);
            compare(light.seal.pressed, true);
            compare(light.seal.Accessible.name, "Done");
            save(light.sealShelf, "seal-stamped-light.png");
            save(dark.sealShelf, "seal-stamped-dark.png");
        }

        function test_largeTextScalesPillLabels() {
            const before = Studio.textScale;
            Studio.textScale = 1.12;
            compare(Studio.pill(false, false, false, false, true, false, true).fontSize, 14.56);
            Studio.textScale = before;
        }

        function test_stillBlocksRestAtOnce() {
            verify(calmTitle.still);
            compare(calmTitle.reach, -0.2);
            compare(calmSeal.pressed, false);
            compare(calmSeal.look.scale, 1);
            compare(calmSeal.look.rotation, -6);
            compare(calmSeal.look.opacity, 1);
        }

        function test_desktopSettingsReachTheBlocks() {
            const first = spinner.angle;
            tryVerify(() => spinner.angle !== first, 1000, "the spinner turns");
            portal.send("org.gnome.desktop.interface", "enable-animations", false);
            verify(Studio.reduceMotion);
            compare(spinner.angle, 0);
            portal.send("org.gnome.desktop.interface", "enable-animations", true);
            tryVerify(() => spinner.angle !== 0, 1000, "the spinner turns again");

            compare(root.EnvironmentValues.dark, false);
            portal.send("org.freedesktop.appearance", "color-scheme", 1);
            compare(root.EnvironmentValues.dark, true);
            compare(leaf.EnvironmentValues.palette.ink, Qt.color("#EEE8DC"));
            compare(light.EnvironmentValues.dark, false);
            portal.send("org.freedesktop.appearance", "color-scheme", 0);
            compare(leaf.EnvironmentValues.dark, false);
        }

        function test_symbolsDrawIntoImages() {
            const inked = camera.saveSymbol("folder.fill", 48, "#A9692E", "symbol-folder.png");
            verify(inked > 200 && inked < 48 * 48, "the folder glyph covers part of its square: " + inked);
            compare(camera.saveSymbol("no.such.symbol", 48, "black", "symbol-none.png"), -1);
        }

        function test_counterRolls() {
            light.counter.value = 1000;
            compare(light.counter.shownText, Studio.number(1000));
            dark.counter.quiet = true;
            dark.counter.value = 1000;
            compare(dark.counter.shownText, Studio.number(1000));
        }
    }
}
