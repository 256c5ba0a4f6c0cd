import QtQuick
import QtQuick.Templates as T
import QtTest
import Quillmere.Design

// Every design part that draws a shape of its own, in a popup opened and closed many times while Qt
// Quick draws each state (the test main pins the software renderer unless a run asks for OpenGL; a run
// may ask for the threaded render loop too). A popup takes its contents out of the window when it
// closes; Qt Quick Shapes drawn there read their freed item from the render thread and crashed within
// the first openings, so the parts draw themselves.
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
                fill: LinearFill {
                    x2: 80
                    FillStop { position: 0; color: "red" }
                    FillStop { position: 1; color: "blue" }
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
        name: "PartsInPopups"
        when: windowShown

        function init() {
            failOnWarning(/.?/)
        }
        // Under Qt 6.4's threaded software render loop, a window destroyed while its render thread is
        // still finishing a frame never gets that thread to end (it misses the message and sleeps), so
        // the test ends with the window at rest.
        function cleanupTestCase() {
            wait(250)
        }
        function cleanup() {
            popup.close()
            tryVerify(function () { return !popup.visible })
        }

        // The items that draw the parts' shapes: the design's own painted items.
        function drawingsUnder(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (child instanceof GradientFill || child instanceof ArcStroke)
                    found.push(child)
                drawingsUnder(child, found)
            }
            return found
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

        // Every part draws through the design's own items, and the same ones come back with the popup.
        function test_eachPartDrawsItsOwnItems() {
            openAndDraw()
            const first = drawingsUnder(parts, [])
            // The backdrop's base and wash and its three glows, the spinner, the ring, the disc, the
            // capsule, the bar's shimmer and head, and the two gauges' tracks, shadows and arcs.
            verify(first.length >= 13, "only " + first.length + " drawing items")
            closeAndDraw()
            openAndDraw()
            const second = drawingsUnder(parts, [])
            compare(second.length, first.length)
            for (const item of second)
                verify(first.indexOf(item) >= 0, String(item) + " is not the part's own")
        }

        // The crash came within the first few openings; a few hundred hold the mend. Under AddressSanitizer
        // each opening takes seconds: a few keep the road run.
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
