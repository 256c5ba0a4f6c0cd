/*
 * Draws a rounded border in the scene graph, blended from topColor at the top to bottomColor at
 * the bottom. Setters and size changes schedule updatePaintNode. That function hands
 * RoundedOutline::node the offsets inward from the edge, with a callback that colours each point
 * by its height and scales its alpha by the offset's strength.
 */
#include "GradientBorder.h"

#include "RoundedOutline.h"
#include "SceneSync.h"

#include <algorithm>

namespace qm {

GradientBorder::GradientBorder(QQuickItem* parent) : QQuickItem(parent)
{
    const SceneSync sync;
    setFlag(ItemHasContents, true);
}

GradientBorder::~GradientBorder()
{
    const SceneSync sync;
}

void GradientBorder::setCornerRadius(qreal radius)
{
    const SceneSync sync;
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    emit cornerRadiusChanged();
    update();
}

void GradientBorder::setLineWidth(qreal width)
{
    const SceneSync sync;
    if (qFuzzyCompare(m_lineWidth, width))
        return;
    m_lineWidth = width;
    emit lineWidthChanged();
    update();
}

void GradientBorder::setTopColor(const QColor& color)
{
    const SceneSync sync;
    if (m_topColor == color)
        return;
    m_topColor = color;
    emit topColorChanged();
    update();
}

void GradientBorder::setBottomColor(const QColor& color)
{
    const SceneSync sync;
    if (m_bottomColor == color)
        return;
    m_bottomColor = color;
    emit bottomColorChanged();
    update();
}

QColor GradientBorder::colorAt(qreal fraction) const
{
    // Each channel, alpha included, is blended straight in floats. At 0.25 between an opaque top
    // and a clear bottom, the alpha is 0.75.
    const qreal f = std::clamp(fraction, 0.0, 1.0);
    const auto mix = [f](float top, float bottom) { return top + (bottom - top) * float(f); };
    return QColor::fromRgbF(
        mix(m_topColor.redF(), m_bottomColor.redF()), mix(m_topColor.greenF(), m_bottomColor.greenF()),
        mix(m_topColor.blueF(), m_bottomColor.blueF()), mix(m_topColor.alphaF(), m_bottomColor.alphaF()));
}

void GradientBorder::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone needs no new geometry, because the item's transform places it.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

QSGNode* GradientBorder::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const SceneSync sync;
    // The line from the edge inwards, each side smoothed over a pixel centred on it (as Qt Quick
    // smooths a rectangle's border); a line under a pixel wide fades instead of thinning.
    const qreal line = std::max(m_lineWidth, 0.0);
    std::vector<qreal> offsets;
    std::vector<qreal> strength;
    // Offsets are negative inwards. A width of 3 gives 0.5, -0.5, -2.5, -3.5 with strengths 0, 1,
    // 1, 0: full strength across 3 pixels, fading over a pixel at each side.
    if (line >= 1) {
        offsets = {0.5, -0.5, -(line - 0.5), -(line + 0.5)};
        strength = {0, 1, 1, 0};
    } else if (line > 0) {
        offsets = {0.5, -line / 2, -line - 0.5};
        strength = {0, line, 0};
    }
    const qreal h = height();
    return RoundedOutline::node(*this, old, QRectF(0, 0, width(), h), m_cornerRadius, offsets,
                                [&](int k, QPointF p) {
                                    // A height of 0 gives the top colour rather than dividing by
                                    // zero. k indexes strength, which runs parallel to offsets.
                                    QColor c = colorAt(h > 0 ? p.y() / h : 0);
                                    c.setAlphaF(float(c.alphaF() * strength[std::size_t(k)]));
                                    return c;
                                });
}

} // namespace qm
