#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace qm::test {

// What one window shows, item by item, for comparing the same page laid out left to right and right to
// left: every visible item with a width, in the item tree's order, with where it draws in the window
// (a text where its words stand inside its frame, not its frame), whether it is drawn mirrored, and
// the window's focus chain (what Tab walks). Reads the window once, when it is made; the window must
// come to rest first and outlive nothing of it.
class MirrorAudit
{
public:
    struct Shape
    {
        // The item's place in the tree ("0/3/1"), which names the same item in both layouts.
        QString path;
        // Its type, object name, text and QML file, for messages.
        QString what;
        // Where it draws, in window coordinates: a text's words, any other item's frame.
        QRectF drawn;
        // Its frame, in window coordinates.
        QRectF frame;
        // Whether it draws mirrored (a transform with a negative horizontal scale).
        bool flipped = false;
        // The symbol's name when the item is a symbol glyph (`SymbolImage`), else empty.
        QString symbol;
    };

    explicit MirrorAudit(QQuickWindow& window);

    const QList<Shape>& shapes() const { return m_shapes; }
    // The paths of the items Tab walks, in its order, from the window's content item once around.
    const QStringList& focusChain() const { return m_focusChain; }

    // Where `ltr` (this audit, of the left-to-right layout) and `rtl` (the right-to-left one) are not
    // mirror images of each other in a window `width` wide, one line per fault: an item whose drawn
    // rectangle in `rtl` is not its `ltr` rectangle reflected about the window's middle (within one
    // pixel), a symbol that points a way and is not drawn mirrored in `rtl` (or is, in `ltr`), another
    // symbol drawn mirrored, items that are not the same in both, and a focus chain that differs. A text
    // whose words differ between the two (a fixture's temporary path) is held to its frame and to the
    // edge of it its words keep.
    // Items whose type or object name contains one of `unmirrored` are left out with everything inside
    // them (what the design keeps as it is in both directions, as a map).
    static QStringList differences(const MirrorAudit& ltr, const MirrorAudit& rtl, qreal width,
                                   const QStringList& unmirrored = {});

private:
    void walk(QQuickItem* item, const QString& path, int depth);

    QList<Shape> m_shapes;
    QStringList m_focusChain;
};

} // namespace qm::test
