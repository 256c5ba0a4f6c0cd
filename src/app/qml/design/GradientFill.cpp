#include "GradientFill.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qm {

GradientFill::GradientFill(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setFillColor(Qt::transparent);
}

void GradientFill::setGradient(FillGradient* gradient)
{
    if (m_gradient == gradient)
        return;
    if (m_gradient != nullptr)
        m_gradient->disconnect(this);
    m_gradient = gradient;
    if (gradient != nullptr)
        connect(gradient, &FillGradient::changed, this, [this] { update(); });
    emit gradientChanged();
    update();
}

void GradientFill::setCapsule(bool capsule)
{
    if (m_capsule == capsule)
        return;
    m_capsule = capsule;
    emit capsuleChanged();
    update();
}

void GradientFill::setDetail(qreal detail)
{
    detail = std::clamp(detail, 0.01, 1.0);
    if (qFuzzyCompare(m_detail, detail))
        return;
    m_detail = detail;
    emit detailChanged();
    sizeTexture();
    update();
}

void GradientFill::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        sizeTexture();
}

void GradientFill::sizeTexture()
{
    setTextureSize(QSize(std::max(1, int(std::ceil(width() * m_detail))),
                         std::max(1, int(std::ceil(height() * m_detail)))));
}

void GradientFill::paint(QPainter* painter)
{
    if (m_gradient == nullptr || width() <= 0 || height() <= 0)
        return;
    const QBrush brush = m_gradient->brush();
    if (brush.style() == Qt::NoBrush)
        return;
    const QRectF area(0, 0, width(), height());
    if (!m_capsule) {
        painter->fillRect(area, brush);
        return;
    }
    QPainterPath path;
    path.addRoundedRect(area, std::min(width(), height()) / 2, height() / 2);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->fillPath(path, brush);
}

} // namespace qm
