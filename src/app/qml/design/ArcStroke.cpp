/*
 * Paints the arc with QPainter into the item's texture. Every setter goes through change, which
 * drops an unchanged value and otherwise emits appearanceChanged and schedules a repaint. setFill
 * also follows the gradient, so the gradient's own changes repaint too. paint builds the path from
 * the angles, picks the brush and strokes it.
 */
#include "ArcStroke.h"

#include "SceneSync.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace qm {

ArcStroke::ArcStroke(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    const SceneSync sync;
    setAntialiasing(true);
    // A transparent fill leaves everything but the stroke clear in the texture.
    setFillColor(Qt::transparent);
}

ArcStroke::~ArcStroke()
{
    const SceneSync sync;
}

template <typename T> void ArcStroke::change(T& field, const T& value)
{
    const SceneSync sync;
    if (field == value)
        return;
    field = value;
    emit appearanceChanged();
    update();
}

void ArcStroke::setRadius(qreal radius)
{
    change(m_radius, radius);
}

void ArcStroke::setStrokeWidth(qreal width)
{
    change(m_strokeWidth, width);
}

void ArcStroke::setStrokeColor(const QColor& color)
{
    change(m_strokeColor, color);
}

void ArcStroke::setStartAngle(qreal degrees)
{
    change(m_startAngle, degrees);
}

void ArcStroke::setSweepAngle(qreal degrees)
{
    change(m_sweepAngle, degrees);
}

void ArcStroke::setCapStyle(int style)
{
    change(m_capStyle, style);
}

void ArcStroke::setConical(bool conical)
{
    change(m_conical, conical);
}

void ArcStroke::setGradientStart(const QColor& color)
{
    change(m_gradientStart, color);
}

void ArcStroke::setGradientEnd(const QColor& color)
{
    change(m_gradientEnd, color);
}

void ArcStroke::setFill(FillGradient* fill)
{
    const SceneSync sync;
    if (!FillGradient::follow(m_fill, fill, this, [this] { update(); }))
        return;
    emit appearanceChanged();
    update();
}

void ArcStroke::paint(QPainter* painter)
{
    const SceneSync sync;
    // Nothing is drawn for a stroke width of 0 or less, a negative radius or a NaN sweep; a radius
    // of 0 passes on.
    if (m_strokeWidth <= 0 || m_radius < 0 || std::isnan(m_sweepAngle))
        return;
    const QPointF centre(width() / 2, height() / 2);
    const QRectF circle(centre.x() - m_radius, centre.y() - m_radius, 2 * m_radius, 2 * m_radius);
    QPainterPath path;
    // Either direction counts, so a sweep of -400 also draws the closed circle, which has no ends
    // for caps.
    if (std::abs(m_sweepAngle) >= 360) {
        path.addEllipse(circle);
    } else {
        // QPainter's angles run anticlockwise on screen; these run clockwise.
        path.arcMoveTo(circle, -m_startAngle);
        // arcMoveTo first puts the current point at the arc's start, so arcTo adds no line leading
        // to it. A start of 90 and a sweep of 90 give arcTo(circle, -90, -90), which runs from 6
        // o'clock clockwise to 9 o'clock.
        path.arcTo(circle, -m_startAngle, -m_sweepAngle);
    }
    QBrush brush(m_strokeColor);
    if (m_conical) {
        QConicalGradient gradient(centre, 0);
        gradient.setColorAt(0, m_gradientStart);
        gradient.setColorAt(1, m_gradientEnd);
        brush = QBrush(gradient);
    }
    // A fill wins over both the plain colour and the conical gradient.
    if (m_fill != nullptr)
        brush = m_fill->brush();
    const auto cap = Qt::PenCapStyle(m_capStyle & Qt::MPenCapStyle);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->strokePath(path, QPen(brush, m_strokeWidth, Qt::SolidLine, cap, Qt::MiterJoin));
}

} // namespace qm
