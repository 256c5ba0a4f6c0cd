#pragma once

#include "SceneSync.h"

#include <QBrush>
#include <QColor>
#include <QGradientStops>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQmlListProperty>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace qm {

// One colour of a FillGradient at `position` (0 start to 1 end of the gradient; clamped when drawn).
// Available in QML as `FillStop`; a stop tells its gradient when it changes, which Qt Quick's own
// GradientStop does only inside a Qt Quick Gradient.
class FillStop : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal position READ position WRITE setPosition NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit FillStop(QObject* parent = nullptr);
    ~FillStop() override;

    qreal position() const { return m_position; }
    void setPosition(qreal position);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

signals:
    void changed();

private:
    qreal m_position = 0;
    QColor m_color = Qt::black;
};

// The design's gradient value: the stops (declared inside it, in any order) of a LinearFill or a
// RadialFill, drawn by GradientFill and ArcStroke in their item's coordinates, padded with the end
// colours beyond its ends. Not an item; `changed` tells whoever draws it to draw again.
class FillGradient : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Use a LinearFill or a RadialFill.")
    Q_PROPERTY(QQmlListProperty<qm::FillStop> stops READ stops NOTIFY changed)
    Q_CLASSINFO("DefaultProperty", "stops")

public:
    explicit FillGradient(QObject* parent = nullptr);
    ~FillGradient() override;

    QQmlListProperty<FillStop> stops();
    // The stops sorted by position, positions clamped to 0..1.
    QGradientStops gradientStops() const;
    qsizetype stopCount() const { return qsizetype(m_stops.size()); }
    // A brush for QPainter in the drawing item's logical pixels; a plain clear brush for none.
    virtual QBrush brush() const { return {}; }

    // Makes `holder`'s fill property `held` follow `next`: `onChange` runs on each change of that fill,
    // none of the fill it held before. False, and nothing done, when `next` is the one held.
    template <typename Holder, typename Slot>
    static bool follow(QPointer<FillGradient>& held, FillGradient* next, Holder* holder, Slot onChange)
    {
        if (held == next)
            return false;
        if (held != nullptr)
            held->disconnect(holder);
        held = next;
        if (next != nullptr)
            connect(next, &FillGradient::changed, holder, onChange);
        return true;
    }

signals:
    void changed();

protected:
    // Sets `field` and emits its own signal, then `changed`: a property bound to a sibling (a focal
    // point on the centre) hears only that sibling.
    template <typename T, typename Owner> void change(T& field, const T& value, void (Owner::*signal)())
    {
        const SceneSync sync;
        if (field == value)
            return;
        field = value;
        emit(static_cast<Owner*>(this)->*signal)();
        emit changed();
    }

private:
    static void appendStop(QQmlListProperty<FillStop>* list, FillStop* stop);
    static qsizetype stopCount(QQmlListProperty<FillStop>* list);
    static FillStop* stopAt(QQmlListProperty<FillStop>* list, qsizetype index);
    static void clearStops(QQmlListProperty<FillStop>* list);

    std::vector<FillStop*> m_stops;
};

// A gradient along the line from (x1, y1) to (x2, y2), constant across it. Available in QML as
// `LinearFill`.
class LinearFill : public FillGradient
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal x1 READ x1 WRITE setX1 NOTIFY x1Changed)
    Q_PROPERTY(qreal y1 READ y1 WRITE setY1 NOTIFY y1Changed)
    Q_PROPERTY(qreal x2 READ x2 WRITE setX2 NOTIFY x2Changed)
    Q_PROPERTY(qreal y2 READ y2 WRITE setY2 NOTIFY y2Changed)

public:
    explicit LinearFill(QObject* parent = nullptr) : FillGradient(parent) { const SceneSync sync; }

    qreal x1() const { return m_x1; }
    void setX1(qreal v) { change(m_x1, v, &LinearFill::x1Changed); }
    qreal y1() const { return m_y1; }
    void setY1(qreal v) { change(m_y1, v, &LinearFill::y1Changed); }
    qreal x2() const { return m_x2; }
    void setX2(qreal v) { change(m_x2, v, &LinearFill::x2Changed); }
    qreal y2() const { return m_y2; }
    void setY2(qreal v) { change(m_y2, v, &LinearFill::y2Changed); }

    QBrush brush() const override;

signals:
    void x1Changed();
    void y1Changed();
    void x2Changed();
    void y2Changed();

private:
    qreal m_x1 = 0;
    qreal m_y1 = 0;
    qreal m_x2 = 0;
    qreal m_y2 = 0;
};

// A gradient from the focal point (position 0) out to the circle about (centerX, centerY) of radius
// `centerRadius` (position 1). Available in QML as `RadialFill`.
class RadialFill : public FillGradient
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal centerX READ centerX WRITE setCenterX NOTIFY centerXChanged)
    Q_PROPERTY(qreal centerY READ centerY WRITE setCenterY NOTIFY centerYChanged)
    Q_PROPERTY(qreal centerRadius READ centerRadius WRITE setCenterRadius NOTIFY centerRadiusChanged)
    Q_PROPERTY(qreal focalX READ focalX WRITE setFocalX NOTIFY focalXChanged)
    Q_PROPERTY(qreal focalY READ focalY WRITE setFocalY NOTIFY focalYChanged)

public:
    explicit RadialFill(QObject* parent = nullptr) : FillGradient(parent) { const SceneSync sync; }

    qreal centerX() const { return m_centerX; }
    void setCenterX(qreal v) { change(m_centerX, v, &RadialFill::centerXChanged); }
    qreal centerY() const { return m_centerY; }
    void setCenterY(qreal v) { change(m_centerY, v, &RadialFill::centerYChanged); }
    qreal centerRadius() const { return m_centerRadius; }
    void setCenterRadius(qreal v) { change(m_centerRadius, v, &RadialFill::centerRadiusChanged); }
    qreal focalX() const { return m_focalX; }
    void setFocalX(qreal v) { change(m_focalX, v, &RadialFill::focalXChanged); }
    qreal focalY() const { return m_focalY; }
    void setFocalY(qreal v) { change(m_focalY, v, &RadialFill::focalYChanged); }

    QBrush brush() const override;

signals:
    void centerXChanged();
    void centerYChanged();
    void centerRadiusChanged();
    void focalXChanged();
    void focalYChanged();

private:
    qreal m_centerX = 0;
    qreal m_centerY = 0;
    qreal m_centerRadius = 0;
    qreal m_focalX = 0;
    qreal m_focalY = 0;
};

} // namespace qm
