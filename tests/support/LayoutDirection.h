#pragma once

#include <QGuiApplication>

namespace qm::test {

// The application's layout direction, as a catalogue of a right-to-left language (or Qt's -reverse)
// sets it, for as long as this lives; left to right again afterwards. For GUI tests only.
class LayoutDirection
{
public:
    explicit LayoutDirection(Qt::LayoutDirection direction)
    {
        QGuiApplication::setLayoutDirection(direction);
    }
    ~LayoutDirection() { QGuiApplication::setLayoutDirection(Qt::LeftToRight); }
    LayoutDirection(const LayoutDirection&) = delete;
    LayoutDirection& operator=(const LayoutDirection&) = delete;
};

} // namespace qm::test
