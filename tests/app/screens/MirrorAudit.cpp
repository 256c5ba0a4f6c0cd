/*
 * Records the scene geometry of a page's visible items and its Tab order, so that a left-to-right
 * and a right-to-left rendering of the same page can be compared. The constructor walks the item
 * tree from the window's content item, names each item by its path of child indices, and then
 * follows the focus chain. differences() matches shapes by path. It checks that each right-to-left
 * shape sits where mirroring its left-to-right twin across the page width puts it, that symbols
 * flip only when they point a way, and that item counts and Tab order agree.
 */
#include "MirrorAudit.h"

#include "AccessibilityAudit.h"
#include "app/qml/design/Symbols.h"

#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>

#include <cmath>

namespace qm::test {
namespace {

// Bounds on the walk, far above any page's.
constexpr int kMaxDepth = 200;
// Caps both the shape list and the focus chain.
constexpr int kMaxItems = 50'000;
// Anchors round a centred item to whole pixels, so a fractional width puts its mirror image up to this
// far off.
constexpr qreal kTolerance = 1.5;

// Builds the index path from root down to item, for example "0/3/1". It gives an empty string when
// root is not an ancestor, and also for root itself.
QString pathOf(const QQuickItem* item, const QQuickItem* root)
{
    QStringList steps;
    for (const QQuickItem* each = item; each != nullptr && each != root; each = each->parentItem()) {
        const QQuickItem* parent = each->parentItem();
        if (parent == nullptr)
            return {};
        steps.prepend(QString::number(parent->childItems().indexOf(const_cast<QQuickItem*>(each))));
    }
    return steps.join(QLatin1Char('/'));
}

// Within kTolerance: 10.0 and 11.4 are near, 10.0 and 11.6 are not.
bool near(qreal a, qreal b)
{
    return std::abs(a - b) <= kTolerance;
}

QString rect(const QRectF& r)
{
    return QStringLiteral("(%1, %2 %3×%4)")
        .arg(QString::number(r.x(), 'f', 1), QString::number(r.y(), 'f', 1),
             QString::number(r.width(), 'f', 1), QString::number(r.height(), 'f', 1));
}

// Which edge of its frame a text's words keep: -1 the leading one (the left, or the right when
// `leftToRight` is false), 1 the trailing one, 0 neither or both.
int keepsEdge(const MirrorAudit::Shape& shape, bool leftToRight)
{
    // Example: left-aligned words in a left-to-right frame touch only the left edge, so left is
    // true, right is false, and leftToRight is true, giving -1 (leading). The same words right to
    // left give 1 (trailing), since the left edge is then trailing.
    const bool left = near(shape.drawn.left(), shape.frame.left());
    const bool right = near(shape.drawn.right(), shape.frame.right());
    if (left == right)
        return 0;
    return left == leftToRight ? -1 : 1;
}

} // namespace

MirrorAudit::MirrorAudit(QQuickWindow& window)
{
    QQuickItem* root = window.contentItem();
    walk(root, QString(), 0);
    // The focus chain wraps round, so a visited set and the root check end the loop after one lap.
    QHash<const QQuickItem*, bool> seen;
    for (QQuickItem* each = root->nextItemInFocusChain(true);
         each != nullptr && each != root && !seen.contains(each) && m_focusChain.size() < kMaxItems;
         each = each->nextItemInFocusChain(true)) {
        seen.insert(each, true);
        // Only visible items that take focus on Tab are recorded, by path, in chain order.
        if (each->isVisible() && each->activeFocusOnTab())
            m_focusChain.append(pathOf(each, root));
    }
}

void MirrorAudit::walk(QQuickItem* item, const QString& path, int depth)
{
    // An invisible item is skipped with its whole subtree, so hidden parts never count.
    if (depth > kMaxDepth || m_shapes.size() > kMaxItems || !item->isVisible())
        return;
    // A text is where its words stand, as its alignment puts them in its frame.
    const QRectF local =
        item->inherits("QQuickText") ? item->boundingRect() : QRectF(0, 0, item->width(), item->height());
    // Zero-width items are not recorded, but their children are still walked.
    if (local.width() > 0 && item->width() > 0) {
        Shape shape;
        shape.path = path;
        shape.what = AccessibilityAudit::describe(item);
        shape.drawn = item->mapRectToScene(local);
        shape.frame = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        // The item is drawn mirrored when its own origin lands to the right of its far edge in the
        // scene.
        shape.flipped = item->mapToScene(QPointF(0, 0)).x() > item->mapToScene(QPointF(item->width(), 0)).x();
        if (QString::fromLatin1(item->metaObject()->className()).startsWith(QLatin1String("SymbolImage")))
            shape.symbol = item->property("name").toString();
        m_shapes.append(shape);
    }
    const QList<QQuickItem*> children = item->childItems();
    for (qsizetype i = 0; i < children.size(); ++i)
        walk(children[i], path.isEmpty() ? QString::number(i) : path + QLatin1Char('/') + QString::number(i),
             depth + 1);
}

QStringList MirrorAudit::differences(const MirrorAudit& ltr, const MirrorAudit& rtl, qreal width,
                                     const QStringList& unmirrored)
{
    QStringList faults;
    QHash<QString, const Shape*> mirrored;
    for (const Shape& shape : rtl.shapes())
        mirrored.insert(shape.path, &shape);
    QStringList skipped;
    // Once an item matches an unmirrored name, its path plus '/' is kept. Its descendants, which
    // come later in walk order, are then skipped as well, and the trailing slash keeps "1/2" from
    // covering "1/20".
    const auto leftOut = [&](const Shape& shape) {
        for (const QString& under : skipped) {
            if (shape.path.startsWith(under))
                return true;
        }
        for (const QString& name : unmirrored) {
            if (shape.what.contains(name)) {
                skipped.append(shape.path + QLatin1Char('/'));
                return true;
            }
        }
        return false;
    };
    for (const Shape& shape : ltr.shapes()) {
        if (leftOut(shape))
            continue;
        const Shape* other = mirrored.value(shape.path);
        if (other == nullptr) {
            faults.append(QStringLiteral("only left to right: ") + shape.what);
            continue;
        }
        if (!shape.symbol.isEmpty()) {
            // A symbol that points a way must be flipped right to left, and no symbol may be
            // flipped left to right.
            const bool points = Symbols::pointsAWay(shape.symbol.toStdString());
            if (shape.flipped || other->flipped != points)
                faults.append(
                    QStringLiteral("symbol \"%1\" drawn %2 right to left and %3 left to right: %4")
                        .arg(shape.symbol,
                             other->flipped ? QStringLiteral("mirrored") : QStringLiteral("as it is"),
                             shape.flipped ? QStringLiteral("mirrored") : QStringLiteral("as it is"),
                             shape.what));
        }
        // Equal descriptions mean the same words, so the text's drawn extent is compared.
        // Otherwise the frames are compared, since other words have other extents.
        const bool sameWords = shape.what == other->what;
        const QRectF& r = sameWords ? shape.drawn : shape.frame;
        // Mirrors across the page width: with width 900, a rect from x 100 to 300 is expected at x
        // 600, same width.
        const QRectF expected(width - r.right(), r.top(), r.width(), r.height());
        const QRectF& got = sameWords ? other->drawn : other->frame;
        if (!near(got.left(), expected.left()) || !near(got.width(), expected.width()) ||
            !near(got.top(), expected.top()) || !near(got.height(), expected.height()))
            faults.append(QStringLiteral("%1 at %2 right to left, %3 left to right, mirrored %4")
                              .arg(shape.what, rect(got), rect(r), rect(expected)));
        else if (!sameWords && keepsEdge(shape, true) * keepsEdge(*other, false) < 0)
            faults.append(
                QStringLiteral("%1 keeps another edge of its frame right to left").arg(other->what));
    }
    // Items present only right to left are not seen by the loop above, which goes through
    // left-to-right shapes. The count comparison catches them.
    if (ltr.shapes().size() != rtl.shapes().size())
        faults.append(QStringLiteral("%1 items left to right, %2 right to left")
                          .arg(QString::number(ltr.shapes().size()), QString::number(rtl.shapes().size())));
    if (ltr.focusChain() != rtl.focusChain())
        faults.append(
            QStringLiteral("Tab walks other items right to left:\n    %1\n  left to right:\n    %2")
                .arg(rtl.focusChain().join(QLatin1Char(' ')), ltr.focusChain().join(QLatin1Char(' '))));
    return faults;
}

} // namespace qm::test
