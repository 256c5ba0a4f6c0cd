/*
 * Implements the stateless arithmetic of the Space Lens screen. `fit` turns a layout's bounding
 * box into a scale and a centre, and `place` uses that transform to map layout points into the
 * drawing area. The bubble sizes, share bar, percentage, content choice and palette are each pure
 * functions of their arguments. `fitModel` and `placeIn` carry the same transform to QML as a map
 * with `scale`, `midX` and `midY`, so QML calls `fitModel` first and passes its answer to
 * `placeIn`.
 */
#include "app/models/SpaceLensDisplay.h"

#include "core/model/Formatting.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace qm {

SpaceLensDisplay::SpaceLensDisplay(QObject* parent) : QObject(parent) {}

SpaceLensDisplay::Transform SpaceLensDisplay::fit(QSizeF area, const std::vector<PackedCircle>& layout)
{
    if (layout.empty())
        return {};
    // The bounds start at ±infinity so the first circle sets them; each circle then widens them by
    // its centre plus or minus its radius.
    double minX = std::numeric_limits<double>::infinity();
    double maxX = -minX;
    double minY = minX;
    double maxY = -minX;
    for (const PackedCircle& circle : layout) {
        minX = std::min(minX, circle.center.x() - circle.radius);
        maxX = std::max(maxX, circle.center.x() + circle.radius);
        minY = std::min(minY, circle.center.y() - circle.radius);
        maxY = std::max(maxY, circle.center.y() + circle.radius);
    }
    // Taking the smaller of the two scales keeps proportions and fits both axes. For example, an
    // area of 228 by 128 and a box 100 by 40 units give scaleX (228 − 28) / 100 = 2 and scaleY 100
    // / 40 = 2.5, so the scale is 2.
    const double scaleX = (area.width() - kFitMargin) / std::max(maxX - minX, 1.0);
    const double scaleY = (area.height() - kFitMargin) / std::max(maxY - minY, 1.0);
    return {std::min(scaleX, scaleY), (minX + maxX) * 0.5, (minY + maxY) * 0.5};
}

QPointF SpaceLensDisplay::place(const Transform& transform, QSizeF area, QPointF point)
{
    // The box's midpoint lands on the area's centre. With scale 2, midX 10 and width 228, layout x
    // 15 is drawn at 114 + 5 × 2 = 124.
    return {area.width() / 2 + (point.x() - transform.midX) * transform.scale,
            area.height() / 2 + (point.y() - transform.midY) * transform.scale};
}

double SpaceLensDisplay::nameFontSize(double d)
{
    return std::min(d * 0.12, 15.0);
}

double SpaceLensDisplay::sizeFontSize(double d)
{
    return std::min(d * 0.09, 12.0);
}

double SpaceLensDisplay::checkSize(double d)
{
    // The size is clamped between 14 and 24 points: d = 50 gives 10, raised to 14; d = 200 gives
    // 40, capped at 24.
    return std::min(std::max(d * 0.2, 14.0), 24.0);
}

QPointF SpaceLensDisplay::checkOffset(double d)
{
    return {d * 0.3, -d * 0.3};
}

QString SpaceLensDisplay::percentText(double fraction)
{
    // std::round takes halves away from zero.
    const double percent = std::round(fraction * 100.0);
    // A NaN or infinite fraction shows as 0%. For example, 0.125 becomes 12.5, which rounds to 13.
    return Formatting::percent(static_cast<qint64>(std::isfinite(percent) ? percent : 0.0));
}

double SpaceLensDisplay::shareBarWidth(double width, double fraction)
{
    // A zero or negative fraction still gets the 3-point minimum, so every row shows some bar.
    return std::max(width * fraction, 3.0);
}

QString SpaceLensDisplay::contentState(bool hasEntries, bool scanning, bool currentUnreadable,
                                       bool justEmptiedByRemoval, bool hasScanned)
{
    // Order decides: entries found so far win even while a pass is still measuring.
    if (hasEntries)
        return QStringLiteral("results");
    if (scanning)
        return QStringLiteral("measuring");
    if (currentUnreadable)
        return QStringLiteral("unreadable");
    if (justEmptiedByRemoval)
        return QStringLiteral("emptied");
    if (hasScanned)
        return QStringLiteral("empty");
    // Nothing measured yet: the same column as while measuring.
    return QStringLiteral("measuring");
}

const std::vector<QColor>& SpaceLensDisplay::palette()
{
    static const std::vector<QColor> colours{
        QColor(77, 141, 246), QColor(47, 207, 192), QColor(177, 108, 240), QColor(246, 162, 60),
        QColor(236, 77, 155), QColor(54, 210, 122), QColor(108, 124, 240), QColor(242, 86, 107),
        QColor(0, 181, 216),  QColor(242, 178, 60), QColor(155, 108, 245), QColor(87, 198, 160),
    };
    return colours;
}

QColor SpaceLensDisplay::entryColor(int index)
{
    if (index < 0)
        return unindexedColor();
    const auto& colours = palette();
    // The cast is taken only after the negative check. For example, index 13 wraps to palette
    // colour 1.
    return colours[std::size_t(index) % colours.size()];
}

QColor SpaceLensDisplay::lensAccent()
{
    return QColor(70, 184, 222);
}

QColor SpaceLensDisplay::unindexedColor()
{
    // The platform's standard gray.
    return QColor(142, 142, 147);
}

QVariantMap SpaceLensDisplay::fitModel(double width, double height, const QAbstractItemModel* layout)
{
    std::vector<PackedCircle> circles;
    if (layout != nullptr) {
        // Roles are found by their names on each call, so the model's role numbers need not be
        // known here.
        const QHash<int, QByteArray> names = layout->roleNames();
        const int xRole = names.key("centerX", -1);
        const int yRole = names.key("centerY", -1);
        const int rRole = names.key("radius", -1);
        const int rows = layout->rowCount();
        // A negative row count reserves nothing, and the loop then runs no times.
        circles.reserve(std::size_t(std::max(rows, 0)));
        for (int row = 0; row < rows; ++row) {
            const QModelIndex at = layout->index(row, 0);
            // Fitting reads only positions and radii, so each circle gets a null id.
            circles.push_back({QUuid(), QPointF(at.data(xRole).toDouble(), at.data(yRole).toDouble()),
                               at.data(rRole).toDouble()});
        }
    }
    const Transform t = fit(QSizeF(width, height), circles);
    return {{QStringLiteral("scale"), t.scale},
            {QStringLiteral("midX"), t.midX},
            {QStringLiteral("midY"), t.midY}};
}

QPointF SpaceLensDisplay::placeIn(const QVariantMap& transform, double width, double height, double x,
                                  double y)
{
    // A missing key falls back to scale 1 and a centre of (0, 0), the same transform `fit` gives
    // for an empty layout.
    const Transform t{transform.value(QStringLiteral("scale"), 1.0).toDouble(),
                      transform.value(QStringLiteral("midX")).toDouble(),
                      transform.value(QStringLiteral("midY")).toDouble()};
    return place(t, QSizeF(width, height), QPointF(x, y));
}

} // namespace qm
