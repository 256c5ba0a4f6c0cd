/*
 * Keeps the stops QML declares in a gradient and turns them into QPainter brushes. Each stop's
 * changed signal is forwarded to its gradient's changed signal, and a destroyed stop is dropped
 * from the list. An item following the gradient therefore repaints on any change beneath it.
 * LinearFill and RadialFill build their brush from the clamped and sorted stops.
 */
#include "FillGradient.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include <algorithm>

namespace qm {

// The stops and gradients are read by the items that draw them in the scene graph's sync (SceneSync.h).
FillStop::FillStop(QObject* parent) : QObject(parent)
{
    const SceneSync sync;
}

FillStop::~FillStop()
{
    const SceneSync sync;
}

void FillStop::setPosition(qreal position)
{
    const SceneSync sync;
    // Nearly equal positions count as unchanged and emit nothing.
    if (qFuzzyCompare(m_position, position))
        return;
    m_position = position;
    emit changed();
}

void FillStop::setColor(const QColor& color)
{
    const SceneSync sync;
    if (m_color == color)
        return;
    m_color = color;
    emit changed();
}

FillGradient::FillGradient(QObject* parent) : QObject(parent)
{
    const SceneSync sync;
}

FillGradient::~FillGradient()
{
    const SceneSync sync;
}

QQmlListProperty<FillStop> FillGradient::stops()
{
    // There is no data pointer; each callback recovers the gradient from list->object.
    return {this,
            nullptr,
            &FillGradient::appendStop,
            &FillGradient::stopCount,
            &FillGradient::stopAt,
            &FillGradient::clearStops};
}

void FillGradient::appendStop(QQmlListProperty<FillStop>* list, FillStop* stop)
{
    auto* gradient = static_cast<FillGradient*>(list->object);
    // A null stop is ignored. The same stop appended twice is held twice and forwards its changes
    // twice.
    if (stop == nullptr)
        return;
    const SceneSync sync;
    gradient->m_stops.push_back(stop);
    connect(stop, &FillStop::changed, gradient, &FillGradient::changed);
    // The gradient is the context, so the handler goes with the gradient; std::erase removes every
    // copy of the stop.
    connect(stop, &QObject::destroyed, gradient, [gradient, stop] {
        const SceneSync sync;
        std::erase(gradient->m_stops, stop);
        emit gradient->changed();
    });
    emit gradient->changed();
}

qsizetype FillGradient::stopCount(QQmlListProperty<FillStop>* list)
{
    return qsizetype(static_cast<FillGradient*>(list->object)->m_stops.size());
}

FillStop* FillGradient::stopAt(QQmlListProperty<FillStop>* list, qsizetype index)
{
    return static_cast<FillGradient*>(list->object)->m_stops.at(std::size_t(index));
}

void FillGradient::clearStops(QQmlListProperty<FillStop>* list)
{
    auto* gradient = static_cast<FillGradient*>(list->object);
    const SceneSync sync;
    // Removes both connections appendStop made, so a cleared stop no longer reaches this gradient;
    // the stops are not deleted here.
    for (FillStop* stop : gradient->m_stops)
        stop->disconnect(gradient);
    gradient->m_stops.clear();
    emit gradient->changed();
}

QGradientStops FillGradient::gradientStops() const
{
    QGradientStops stops;
    stops.reserve(qsizetype(m_stops.size()));
    for (const FillStop* stop : m_stops)
        stops.append({std::clamp(stop->position(), 0.0, 1.0), stop->color()});
    // The sort is stable, so stops at the same position keep their declared order; two stops at
    // 0.5 give a hard edge.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const QGradientStop& a, const QGradientStop& b) { return a.first < b.first; });
    return stops;
}

QBrush LinearFill::brush() const
{
    if (stopCount() == 0)
        return {};
    QLinearGradient gradient(m_x1, m_y1, m_x2, m_y2);
    gradient.setStops(gradientStops());
    return gradient;
}

QBrush RadialFill::brush() const
{
    if (stopCount() == 0)
        return {};
    QRadialGradient gradient(QPointF(m_centerX, m_centerY), m_centerRadius, QPointF(m_focalX, m_focalY));
    gradient.setStops(gradientStops());
    return gradient;
}

} // namespace qm
