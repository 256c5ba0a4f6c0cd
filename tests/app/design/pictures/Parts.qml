import QtQuick
import Quillmere.Design

// Every design part that draws a shape of its own, each in a cell of its own (objectName "part-NAME")
// on an opaque ground, with its animations stopped by the program that pictures them. Pixels; the
// window is the grid's size.
Grid {
    id: grid
    columns: 4
    spacing: 0

    component Cell: Rectangle {
        width: 200
        height: 200
        color: Qt.rgba(0.10, 0.12, 0.20, 1)
        clip: true
    }

    Cell {
        objectName: "part-backdrop"
        width: 400
        height: 300
        BrandBackground {
            anchors.fill: parent
            module: "Applications"
        }
    }
    Cell {
        objectName: "part-spinners"
        ProgressSpinner {
            x: 30
            y: 30
        }
        ProgressSpinner {
            x: 70
            y: 70
            size: 80
            color: "white"
        }
    }
    Cell {
        objectName: "part-blurredRing"
        BlurredRing {
            anchors.fill: parent
            radius: 50
            lineWidth: 10
            color: Qt.rgba(1, 0.62, 0.04, 0.9)
            blurRadius: 16
        }
    }
    Cell {
        objectName: "part-sharpRing"
        BlurredRing {
            anchors.fill: parent
            radius: 60
            lineWidth: 8
            color: "white"
        }
    }
    Cell {
        objectName: "part-blurredDisc"
        BlurredDisc {
            anchors.centerIn: parent
            diameter: 100
            color: Qt.rgba(0.3, 0.6, 1, 0.8)
            blurRadius: 30
        }
    }
    Cell {
        objectName: "part-sharpDisc"
        BlurredDisc {
            anchors.centerIn: parent
            diameter: 120
            color: Qt.rgba(1, 0.3, 0.5, 1)
        }
    }
    Cell {
        objectName: "part-capsules"
        CapsuleShape {
            x: 20
            y: 30
            width: 160
            height: 30
            fill: LinearFill {
                x1: 0
                x2: 160
                FillStop { position: 0; color: "red" }
                FillStop { position: 1; color: "blue" }
            }
        }
        CapsuleShape {
            x: 20
            y: 90
            width: 160
            height: 80
            fill: RadialFill {
                centerX: 60
                centerY: 40
                centerRadius: 70
                focalX: 60
                focalY: 40
                FillStop { position: 0; color: "white" }
                FillStop { position: 0.6; color: Qt.rgba(0.2, 0.9, 0.4, 0.7) }
                FillStop { position: 1; color: Qt.rgba(0, 0, 0, 0) }
            }
        }
    }
    Cell {
        objectName: "part-scanBar"
        ScanProgressBar {
            x: 10
            y: 60
            width: 180
            height: 24
            progress: 0.55
            tint: Qt.rgba(0.3, 0.5, 1, 1)
            reduceMotion: false
        }
        ScanProgressBar {
            x: 10
            y: 120
            width: 180
            progress: 0.3
            reduceMotion: false
        }
    }
    Cell {
        objectName: "part-gaugeOpen"
        GradientRing {
            anchors.centerIn: parent
            width: 110
            height: 110
            fraction: 0.6
            color: Qt.rgba(54 / 255, 210 / 255, 122 / 255, 1)
        }
    }
    Cell {
        objectName: "part-gaugeClosed"
        GradientRing {
            anchors.centerIn: parent
            width: 110
            height: 110
            fraction: 1
        }
    }
    Cell {
        objectName: "part-gaugeEmpty"
        GradientRing {
            anchors.centerIn: parent
            width: 110
            height: 110
            fraction: 0
            lineWidth: 20
            shadowRadius: 16
            color: "orange"
        }
    }
}
