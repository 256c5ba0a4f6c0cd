import QtQuick
import QtTest
import Quillmere.App
import Quillmere.Design
import Quillmere.Design as Design

// The palette's contrast computed from the tokens, as WCAG 2 defines it (relative luminance of sRGB,
// (lighter + 0.05) / (darker + 0.05)), every translucent colour composited over what it is drawn on,
// down to the window's opaque backdrop. In high contrast every text reads at least 4.5:1 and every
// outline 3:1 on each surface; by default the Parts' palette stays, and its ratios are printed.
Item {
    id: root
    width: 400
    height: 300

    Component {
        id: backdropMaker
        BrandBackground {
            width: 400
            height: 300
            module: "Cleanup"
        }
    }
    Component {
        id: cardMaker
        GlassCard {}
    }
    Component {
        id: badgeMaker
        StatusBadge {
            text: "Unavailable"
        }
    }
    Component {
        id: segmentMaker
        SegmentChoice {
            text: "Large & Old"
            chosen: true
        }
    }
    Component {
        id: buttonMaker
        QuillmereButtonStyle {
            text: "Clean"
        }
    }

    TestCase {
        name: "Contrast"
        when: windowShown

        // The test's own WCAG arithmetic, independent of the palette's.
        function channel(c) {
            return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4)
        }
        function luminance(c) {
            return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
        }
        function ratio(a, b) {
            const la = luminance(a)
            const lb = luminance(b)
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }
        // `top` (possibly translucent) drawn over the opaque `bottom`.
        function over(top, bottom) {
            const a = top.a
            return Qt.rgba(top.r * a + bottom.r * (1 - a), top.g * a + bottom.g * (1 - a),
                           top.b * a + bottom.b * (1 - a), 1)
        }
        function rgba(r, g, b, a) {
            return Qt.rgba(r / 255, g / 255, b / 255, a)
        }

        // What text and outlines lie on, each opaque, from the window's backdrop up: the backdrop where
        // it is lightest (its base's top, and by default the module's wash and strongest glow over it),
        // a card on it, a highlighted row and a search field on the card, and a chosen segment of a
        // segmented switch on its track on the card.
        function surfaces(tint) {
            const backdrop = createTemporaryObject(backdropMaker, root)
            const card = createTemporaryObject(cardMaker, root)
            let window = backdrop.baseTop
            if (backdrop.glows) {
                window = over(Theme.withOpacity(tint, 0.22), window)
                window = over(Theme.withOpacity(tint, 0.28), window)
            }
            const onCard = over(card.materialFill, window)
            return [
                { name: "backdrop", color: window },
                { name: "card", color: onCard },
                { name: "row on a card", color: over(Design.Palette.fillMuted, onCard) },
                { name: "field on a card", color: over(Design.Palette.fillFaint, onCard) },
                { name: "chosen segment", color: over(chosenSegmentFill(), over(Design.Palette.fillFaint, onCard)) },
            ]
        }

        // The fill of a chosen segment, as the component draws it in the palette of the moment.
        function chosenSegmentFill() {
            const segment = createTemporaryObject(segmentMaker, root)
            return segment.background.color
        }

        function moduleTints() {
            return QuillmereModule.allCases.map(id => ({ name: id, color: QuillmereModule.tint(id) }))
        }

        // Every pair of what is drawn and what it is drawn on, with the least ratio it must reach.
        function pairs() {
            const list = []
            const tints = moduleTints().concat([{ name: "accent", color: Theme.accent }])
            for (const tint of tints) {
                for (const surface of surfaces(tint.color)) {
                    const where = " on the " + surface.name + " of " + tint.name
                    for (const token of ["textPrimary", "textSecondary", "textTertiary"])
                        list.push({ what: token + where, top: over(Design.Palette[token], surface.color),
                                    bottom: surface.color, least: 4.5 })
                    for (const token of ["hairline", "stroke"])
                        list.push({ what: token + " outline" + where,
                                    top: over(Design.Palette[token], surface.color), bottom: surface.color,
                                    least: 3 })
                    list.push({ what: "focus ring" + where, top: over(Theme.focusRing, surface.color),
                                bottom: surface.color, least: 3 })
                    const secondary = createTemporaryObject(buttonMaker, root,
                                                            { kind: QuillmereButtonStyle.Secondary })
                    list.push({ what: "secondary button's border" + where,
                                top: over(secondary.borderColor, surface.color), bottom: surface.color,
                                least: 3 })
                    if (surface.name === "chosen segment" || surface.name === "field on a card")
                        continue
                    for (const status of [{ name: "accent (Trash-first)", color: Theme.accent },
                                          { name: "success", color: Design.Palette.success },
                                          { name: "warning", color: Design.Palette.warning },
                                          { name: "danger", color: Theme.danger },
                                          { name: "tertiary (Unavailable)", color: Design.Palette.textTertiary },
                                          { name: "secondary", color: Design.Palette.textSecondary }]) {
                        const badge = createTemporaryObject(badgeMaker, root, { color: status.color })
                        const fill = over(badge.fillColor, surface.color)
                        list.push({ what: "badge text in " + status.name + where,
                                    top: over(badge.label.color, fill), bottom: fill, least: 4.5 })
                    }
                }
                // A primary button in this tint: its label on its fill.
                const primary = createTemporaryObject(buttonMaker, root)
                const fill = tint.color
                list.push({ what: "primary button's label on " + tint.name,
                            top: over(Design.Palette.textOn(fill), fill), bottom: fill, least: 4.5 })
                if (tint.name === "accent")
                    list.push({ what: "the primary button's own label and fill",
                                top: over(primary.foregroundColor, primary.fillColor),
                                bottom: primary.fillColor, least: 4.5 })
            }
            return list
        }

        function init() {
            failOnWarning(/.?/)
        }
        function cleanup() {
            MotionSettings.highContrast = false
        }

        function test_highContrastMeetsTheRatios() {
            MotionSettings.highContrast = true
            verify(Design.Palette.highContrast)
            const failures = []
            let worst = { ratio: Infinity }
            for (const pair of pairs()) {
                const r = ratio(pair.top, pair.bottom)
                if (r < pair.least)
                    failures.push(pair.what + ": " + r.toFixed(2) + " < " + pair.least)
                if (r / pair.least < worst.ratio / (worst.least || 1))
                    worst = { what: pair.what, ratio: r, least: pair.least }
            }
            console.log("high contrast, the tightest pair: " + worst.what + " " + worst.ratio.toFixed(2) + ":1")
            compare(failures.length, 0, failures.join("\n"))
        }

        // By default the Parts' palette stays (the tokens test holds its values); the worst ratios are
        // printed, to be measured before and after.
        function test_defaultKeepsThePartsPalette() {
            MotionSettings.highContrast = false
            verify(!Design.Palette.highContrast)
            const backdrop = createTemporaryObject(backdropMaker, root)
            verify(backdrop.glows)
            verify(backdrop.glowA.visible)
            const badge = createTemporaryObject(badgeMaker, root, { color: Theme.accent })
            verify(Qt.colorEqual(badge.label.color, Theme.accent))
            const primary = createTemporaryObject(buttonMaker, root)
            verify(Qt.colorEqual(primary.foregroundColor, "white"))
            const worst = {}
            for (const pair of pairs()) {
                const key = pair.what.split(" on ")[0]
                const r = ratio(pair.top, pair.bottom)
                if (worst[key] === undefined || r < worst[key])
                    worst[key] = r
            }
            for (const key of Object.keys(worst))
                console.log("default palette, worst " + key + ": " + worst[key].toFixed(2) + ":1")
        }

        // What the design writes into a component follows the palette too: a health value of unknown
        // severity reads as the secondary text, and a chosen segment stands apart from its track by an
        // outline at 3:1 (its fill alone does not reach it), in high contrast as by default.
        function test_componentsFollowThePalette() {
            for (const high of [false, true]) {
                MotionSettings.highContrast = high
                verify(Qt.colorEqual(HealthSeverityStyle.unknownColor, Design.Palette.textSecondary),
                       "unknown severity, high contrast " + high)
                verify(Qt.colorEqual(HealthSeverityStyle.color(0), Design.Palette.textSecondary))
            }
            MotionSettings.highContrast = true
            const card = createTemporaryObject(cardMaker, root)
            const backdrop = createTemporaryObject(backdropMaker, root)
            const track = over(Design.Palette.fillFaint, over(card.materialFill, backdrop.baseTop))
            const segment = createTemporaryObject(segmentMaker, root)
            const edge = segment.background.border.width > 0 ? over(segment.background.border.color, track)
                                                             : over(segment.background.color, track)
            const r = ratio(edge, track)
            console.log("high contrast, a chosen segment's edge on its track: " + r.toFixed(2) + ":1")
            verify(r >= 3, "a chosen segment's edge on its track: " + r.toFixed(2) + ":1")
        }

        function test_highContrastDrawsTheBackdropWithoutGlows() {
            MotionSettings.highContrast = true
            const backdrop = createTemporaryObject(backdropMaker, root)
            verify(!backdrop.glows)
            for (const glow of [backdrop.glowA, backdrop.glowB, backdrop.glowC])
                verify(!glow.visible)
        }
    }
}
