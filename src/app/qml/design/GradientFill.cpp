/*
 * Each setter and each size change marks the image dirty and asks for an update. At the scene
 * graph's sync, updatePaintNode paints the gradient's brush, as a rectangle or a capsule, into an
 * image whose resolution is the window's device pixel ratio times detail. A new image node then
 * shows that image over the item's logical rectangle and owns its texture; while nothing changes,
 * the previous node is kept. Every entry point that touches state holds a SceneSync.
 */
#include "GradientFill.h"

#include "SceneSync.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <cmath>

namespace qm {

GradientFill::GradientFill(QQuickItem* parent) : QQuickItem(parent)
{
    const SceneSync sync;
    setFlag(ItemHasContents, true);
}

GradientFill::~GradientFill()
{
    const SceneSync sync;
}

void GradientFill::redraw()
{
    const SceneSync sync;
    m_dirty = true;
    update();
}

void GradientFill::setGradient(FillGradient* gradient)
{
    const SceneSync sync;
    // When follow reports no change, there is no signal and no redraw.
    if (!FillGradient::follow(m_gradient, gradient, this, &GradientFill::redraw))
        return;
    emit gradientChanged();
    redraw();
}

void GradientFill::setCapsule(bool capsule)
{
    const SceneSync sync;
    if (m_capsule == capsule)
        return;
    m_capsule = capsule;
    emit capsuleChanged();
    redraw();
}

void GradientFill::setDetail(qreal detail)
{
    const SceneSync sync;
    // The clamp keeps detail in 0.01..1, so 0 becomes 0.01 and 3 becomes 1; the image can never be
    // asked for at zero resolution.
    detail = std::clamp(detail, 0.01, 1.0);
    if (qFuzzyCompare(m_detail, detail))
        return;
    m_detail = detail;
    emit detailChanged();
    redraw();
}

void GradientFill::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone keeps the image, because the node's rectangle is in item coordinates.
    if (newGeometry.size() != oldGeometry.size())
        redraw();
}

QSGNode* GradientFill::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const SceneSync sync;
    QQuickWindow* view = window();
    const QBrush brush = m_gradient != nullptr ? m_gradient->brush() : QBrush();
    // With no window, an empty size or no usable brush, any old node is dropped and nothing is
    // drawn.
    if (view == nullptr || width() <= 0 || height() <= 0 || brush.style() == Qt::NoBrush) {
        delete old;
        return nullptr;
    }
    if (old != nullptr && !m_dirty)
        return old;
    m_dirty = false;
    // The image is made again only when the item changes; a new node takes it each time.
    delete old;
    const qreal scale = view->effectiveDevicePixelRatio() * m_detail;
    // For example, width 100.4 at ratio 2 with detail 0.25 gives a scale of 0.5 and ceil(50.2) =
    // 51 pixels; the max keeps at least one pixel.
    const QSize size(std::max(1, int(std::ceil(width() * scale))),
                     std::max(1, int(std::ceil(height() * scale))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        // This maps logical coordinates onto the whole image, so the brush is laid out in item
        // coordinates whatever the resolution.
        painter.scale(size.width() / width(), size.height() / height());
        const QRectF area(0, 0, width(), height());
        if (m_capsule) {
            QPainterPath path;
            // The radii are min(w,h)/2 across and h/2 down. A 200×40 item gets 20 and 20, giving
            // round ends. A 40×100 item gets 20 and 50, giving the ellipse inside it.
            path.addRoundedRect(area, std::min(width(), height()) / 2, height() / 2);
            painter.fillPath(path, brush);
        } else {
            painter.fillRect(area, brush);
        }
    }
    QSGImageNode* node = view->createImageNode();
    node->setTexture(view->createTextureFromImage(image, QQuickWindow::TextureHasAlphaChannel));
    node->setOwnsTexture(true);
    node->setRect(QRectF(0, 0, width(), height()));
    node->setFiltering(QSGTexture::Linear);
    return node;
}

} // namespace qm
