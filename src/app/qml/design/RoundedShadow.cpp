/*
 * Draws a blurred rounded rectangle as one RoundedOutline of concentric rings. Each ring's alpha
 * is the colour's alpha scaled by the Gaussian coverage at that ring's distance outside the shape.
 * The shape is the item's rectangle shifted by the offsets. Setters and size changes only request
 * an update.
 */
#include "RoundedShadow.h"

#include "RoundedOutline.h"
#include "SceneSync.h"

#include <algorithm>
#include <cmath>

namespace qm {
namespace {

// How much of a shape's colour remains at `distance` outside its edge once blurred with a Gaussian of
// `deviation` (0.5 at the edge).
qreal edgeCoverage(qreal distance, qreal deviation)
{
    // At the edge erfc(0) gives 0.5. With a deviation of 2 at distance 2, 0.5·erfc(0.707) ≈ 0.16.
    return 0.5 * std::erfc(distance / (deviation * M_SQRT2));
}

// Outlines from inside the edge out to three deviations: one every quarter deviation, with a half-pixel
// smoothed inner edge.
constexpr int kSteps = 12;

} // namespace

RoundedShadow::RoundedShadow(QQuickItem* parent) : QQuickItem(parent)
{
    const SceneSync sync;
    setFlag(ItemHasContents, true);
}

RoundedShadow::~RoundedShadow()
{
    const SceneSync sync;
}

void RoundedShadow::setCornerRadius(qreal radius)
{
    const SceneSync sync;
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void RoundedShadow::setColor(const QColor& color)
{
    const SceneSync sync;
    if (m_color == color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void RoundedShadow::setBlurRadius(qreal radius)
{
    const SceneSync sync;
    if (qFuzzyCompare(m_blurRadius, radius))
        return;
    m_blurRadius = radius;
    emit blurRadiusChanged();
    update();
}

void RoundedShadow::setOffsetX(qreal offset)
{
    const SceneSync sync;
    if (qFuzzyCompare(m_offsetX, offset))
        return;
    m_offsetX = offset;
    emit offsetXChanged();
    update();
}

void RoundedShadow::setOffsetY(qreal offset)
{
    const SceneSync sync;
    if (qFuzzyCompare(m_offsetY, offset))
        return;
    m_offsetY = offset;
    emit offsetYChanged();
    update();
}

qreal RoundedShadow::deviation() const
{
    // The deviation is half the blur radius, so a blur of 8 gives 4; it never goes below 0.5, even
    // for a blur of 0.
    return std::max(m_blurRadius / 2, 0.5);
}

void RoundedShadow::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* RoundedShadow::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const SceneSync sync;
    const qreal sigma = deviation();
    const qreal reach = 3 * sigma;
    // The ring half a pixel inside the edge has zero alpha, which smooths the inner edge of the
    // shadow.
    std::vector<qreal> offsets{-0.5};
    std::vector<qreal> coverage{0};
    if (reach > 0.5) {
        offsets.push_back(0.5);
        coverage.push_back(edgeCoverage(0.5, sigma));
    }
    for (int k = 0; k <= kSteps; ++k) {
        const qreal d = reach * k / kSteps;
        // This keeps the offsets strictly increasing. With a deviation of 0.5 (reach 1.5), steps
        // at 0, 0.125, 0.25, 0.375 and 0.5 are skipped because 0.5 is already present.
        if (d <= offsets.back())
            continue;
        offsets.push_back(d);
        // The outermost ring is forced to exactly zero rather than erfc's ≈0.0013, so the shadow
        // ends fully transparent.
        coverage.push_back(k == kSteps ? 0 : edgeCoverage(d, sigma));
    }
    const QRectF shape(m_offsetX, m_offsetY, width(), height());
    const QColor base = m_color;
    // The colour for ring k is the base colour with its alpha multiplied by coverage[k], which
    // matches offsets[k].
    return RoundedOutline::node(*this, old, shape, m_cornerRadius, offsets, [&](int k, QPointF) {
        QColor c = base;
        c.setAlphaF(float(base.alphaF() * coverage[std::size_t(k)]));
        return c;
    });
}

} // namespace qm
