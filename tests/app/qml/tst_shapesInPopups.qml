import QtQuick
import QtQuick.Shapes
import QtQuick.Templates as T
import QtTest
import Quillmere.Design

// Every design part drawn with Shapes, in a popup opened and closed many times while Qt Quick's
// software renderer draws each state (the test main pins that renderer). A popup takes its contents out
// of the window when it closes; a Shape that came back from there wrote through its freed scene graph
// node and crashed within the first openings.
Item {
    id: root
    width: 400
    height: 300

    T.Popup {
        id: popup
        width: 360
        height: 260
        padding: 0

        Item {
            id: parts
            anchors.fill: parent

            BrandBackground {
                anchors.fill: parent
                module: "Applications"
            }
            ProgressSpinner {
                x: 10
                y: 10
            }
            BlurredRing {
                x: 40
                y: 10
                width: 60
                height: 60
                radius: 20
                lineWidth: 4
                blurRadius: 6
            }
            BlurredDisc {
                x: 120
                y: 10
                diameter: 40
                color: "orange"
                blurRadius: 8
            }
            CapsuleShape {
                x: 200
                y: 10
                width: 80
                height: 20
                fill: LinearGradient {
                    x2: 80
                    GradientStop { position: 0; color: "red" }
                    GradientStop { position: 1; color: "blue" }
                }
            }
            // Its shimmer band and its head are capsules too.
            ScanProgressBar {
                x: 10
                y: 90
                width: 200
                progress: 0.4
                reduceMotion: false
            }
            GradientRing {
                x: 30
                y: 140
                width: 80
                height: 80
                fraction: 0.6
            }
            GradientRing {
                x: 160
                y: 140
                width: 80
                height: 80
                fraction: 1
            }
        }
    }

    TestCase {
        name: "ShapesInPopups"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
        }
        function cleanup() {
            popup.close()
            tryVerify(function () { return !popup.visible })
        }

        function shapesUnder(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child instanceof Shape)
                    found.push(child)
                shapesUnder(child, found)
            }
            return found
        }
        function madeByAShapeLoader(shape) {
            for (let item = shape.parent; item !== null && item !== parts; item = item.parent) {
                if (item instanceof ShapeLoader)
                    return true
            }
            return false
        }
        function openAndDraw() {
            popup.open()
            tryVerify(function () { return popup.opened })
            verify(waitForRendering(parts), "the open popup was not drawn")
        }
        function closeAndDraw() {
            popup.close()
            tryVerify(function () { return !popup.visible })
            verify(waitForRendering(root), "the window was not drawn after the popup closed")
        }

        // Each part's Shapes are made by a ShapeLoader when the popup opens, and new ones each time.
        function test_eachOpeningMakesNewShapes() {
            openAndDraw()
            const first = shapesUnder(parts, [])
            // The backdrop's base and wash, its three glows, the spinner, the ring, the disc, the capsule,
            // the bar's shimmer and head, and the two gauges' drawings.
            verify(first.length >= 13, "only " + first.length + " Shapes")
            for (const shape of first)
                verify(madeByAShapeLoader(shape), String(shape) + " is not made afresh")
            closeAndDraw()
            openAndDraw()
            const second = shapesUnder(parts, [])
            compare(second.length, first.length)
            for (const shape of second)
                verify(first.indexOf(shape) < 0, String(shape) + " came back instead of being made anew")
        }

        // The crash came within the first few openings; a few hundred hold the mend. Under AddressSanitizer
        // a freed node's address is not handed out again soon (the sanitizer's quarantine), so the reuse
        // that crashed cannot happen there, while each opening takes seconds: a few keep the road run.
        function test_reopeningManyTimesKeepsDrawing() {
            const openings = underAddressSanitizer ? 5 : 200
            for (let i = 0; i < openings; ++i) {
                openAndDraw()
                closeAndDraw()
            }
            openAndDraw()
            const image = grabImage(parts)
            // The backdrop is drawn: its top-left corner is its base colour, not the window's clear white.
            const corner = image.pixel(1, 1)
            verify(corner.r < 0.3 && corner.g < 0.3, "the backdrop was not drawn: " + corner)
        }
    }
}
