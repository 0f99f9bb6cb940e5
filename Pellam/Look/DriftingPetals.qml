// The endless drift behind a page: golden petals in spring, fireflies in summer, leaves in autumn, snow in winter.
// One emitter per kind of particle, laid out by FallScene for the season, appearance and size. It emits only while
// motion is wanted and the window is active; stopping lets the particles in the air finish their fall, and then
// nothing is drawn again until it runs. Takes no clicks and is hidden from accessibility.
import QtQuick
import QtQuick.Particles
import Pellam.Look

Item {
    id: root

    // Milliseconds of fall already passed when shown, so that a picture of the scenery needn't wait for it.
    property int warmUp: 0
    readonly property bool running: !Studio.reduceMotion && !EnvironmentValues.animationsOff && Window.active
    readonly property alias key: scene.key

    Accessible.ignored: true

    FallScene {
        id: scene
        width: root.width
        height: root.height
        season: root.EnvironmentValues.season
        dark: root.EnvironmentValues.dark
    }

    // Once stopped and empty it asks for no more frames.
    ParticleSystem {
        id: particles
        anchors.fill: parent
        paused: !root.running && empty
    }

    // A fixed set of slots, one per kind of particle at most: the particle system keeps plain pointers to its
    // painters, so they live as long as it does and only their settings change. Particles in the air when the
    // settings change finish their fall in the new pictures.
    Repeater {
        model: scene.mostCells

        Item {
            id: slot
            required property int index
            readonly property var cell: index < scene.cells.length ? scene.cells[index] : null
            readonly property string group: "fall" + index

            anchors.fill: parent

            Emitter {
                system: particles
                group: slot.group
                x: scene.area.x
                y: scene.area.y
                width: scene.area.width
                height: scene.area.height
                shape: scene.shape === "rectangle" ? rectangle : line
                enabled: root.running && slot.cell !== null
                startTime: root.warmUp
                emitRate: slot.cell ? slot.cell.rate : 0
                lifeSpan: slot.cell ? slot.cell.lifeSpan : 0
                lifeSpanVariation: slot.cell ? slot.cell.lifeSpanVariation : 0
                size: slot.cell ? slot.cell.size : 0
                sizeVariation: slot.cell ? slot.cell.sizeVariation : 0
                velocity: AngleDirection {
                    angle: slot.cell ? slot.cell.angle : 0
                    angleVariation: slot.cell ? slot.cell.angleVariation : 0
                    magnitude: slot.cell ? slot.cell.speed : 0
                    magnitudeVariation: slot.cell ? slot.cell.speedVariation : 0
                }
                acceleration: PointDirection {
                    x: slot.cell ? slot.cell.accelerationX : 0
                    y: slot.cell ? slot.cell.accelerationY : 0
                }

                RectangleShape {
                    id: rectangle
                    fill: true
                }
                LineShape {
                    id: line
                }
            }

            ImageParticle {
                system: particles
                groups: [slot.group]
                source: slot.cell ? slot.cell.source : ""
                color: "white"
                entryEffect: ImageParticle.None
                rotationVelocity: slot.cell ? slot.cell.rotationVelocity : 0
                rotationVelocityVariation: slot.cell ? slot.cell.rotationVelocityVariation : 0
            }

            // Each particle fades at the cell's steady alpha speed from its birth.
            Affector {
                system: particles
                groups: [slot.group]
                enabled: slot.cell !== null
                onAffectParticles: (affected, dt) => {
                    for (const particle of affected) {
                        const alpha = Math.max(0, particle.alpha + slot.cell.alphaSpeed * dt);
                        if (alpha !== particle.alpha) {
                            particle.alpha = alpha;
                            particle.update = true;
                        }
                    }
                }
            }
        }
    }
}
