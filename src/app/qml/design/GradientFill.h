#pragma once

#include "FillGradient.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace qm {

// This item's rectangle, or with `capsule` the capsule inside it (round ends of radius half the
// smaller side; an item taller than wide gives the ellipse inside it), filled with `gradient` in this
// item's coordinates, smoothed at its curved edges. Painted into a texture once and drawn from it until
// a property or the size changes; `detail` is the texture's pixels per logical pixel (1 by default;
// a smooth fill such as a wide blur looks the same from a few pixels, stretched, and takes far less
// memory). Nothing is drawn without a gradient. Available in QML as `GradientFill`; takes no input.
class GradientFill : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qm::FillGradient* gradient READ gradient WRITE setGradient NOTIFY gradientChanged)
    Q_PROPERTY(bool capsule READ capsule WRITE setCapsule NOTIFY capsuleChanged)
    Q_PROPERTY(qreal detail READ detail WRITE setDetail NOTIFY detailChanged)

public:
    explicit GradientFill(QQuickItem* parent = nullptr);

    FillGradient* gradient() const { return m_gradient; }
    void setGradient(FillGradient* gradient);
    bool capsule() const { return m_capsule; }
    void setCapsule(bool capsule);
    qreal detail() const { return m_detail; }
    void setDetail(qreal detail);

    void paint(QPainter* painter) override;

signals:
    void gradientChanged();
    void capsuleChanged();
    void detailChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void sizeTexture();

    QPointer<FillGradient> m_gradient;
    bool m_capsule = false;
    qreal m_detail = 1;
};

} // namespace qm
