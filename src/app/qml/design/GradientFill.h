#pragma once

#include "FillGradient.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace qm {

// This item's rectangle, or with `capsule` the capsule inside it (round ends of radius half the
// smaller side; an item taller than wide gives the ellipse inside it), filled with `gradient` in this
// item's coordinates, smoothed at its curved edges. Painted into an image while the GUI thread waits for
// the scene graph's sync, and drawn from it, stretched with linear filtering on every renderer, until a
// property or the size changes; `detail` is the image's pixels per logical pixel (1 by default; a smooth
// fill such as a wide blur looks the same from a few pixels, stretched, and takes far less memory).
// Nothing is drawn without a gradient. Available in QML as `GradientFill`; takes no input.
class GradientFill : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qm::FillGradient* gradient READ gradient WRITE setGradient NOTIFY gradientChanged)
    Q_PROPERTY(bool capsule READ capsule WRITE setCapsule NOTIFY capsuleChanged)
    Q_PROPERTY(qreal detail READ detail WRITE setDetail NOTIFY detailChanged)

public:
    explicit GradientFill(QQuickItem* parent = nullptr);
    ~GradientFill() override;

    FillGradient* gradient() const { return m_gradient; }
    void setGradient(FillGradient* gradient);
    bool capsule() const { return m_capsule; }
    void setCapsule(bool capsule);
    qreal detail() const { return m_detail; }
    void setDetail(qreal detail);

signals:
    void gradientChanged();
    void capsuleChanged();
    void detailChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // Draws again at the next sync.
    void redraw();

    QPointer<FillGradient> m_gradient;
    bool m_capsule = false;
    qreal m_detail = 1;
    bool m_dirty = true;
};

} // namespace qm
