#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace qm {

// Whether the user works the application with the keyboard right now: true from a key press on, false
// from a pointer press (mouse, touch or tablet) on, as the desktop's toolkits decide whether to draw
// a focus ring where the program moves the focus. It watches every event the application receives
// (an application-wide event filter, installed while the object lives) and consumes none. It starts
// false. Available in QML as the singleton `InputMode`. It does not say where the focus is.
class InputMode : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The last key or pointer press came from the keyboard.
    Q_PROPERTY(bool keyboard READ keyboard NOTIFY keyboardChanged)

public:
    // Watches the application's events from now on; without an application it watches nothing.
    explicit InputMode(QObject* parent = nullptr);
    ~InputMode() override;

    bool keyboard() const { return m_keyboard; }

signals:
    void keyboardChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setKeyboard(bool keyboard);

    bool m_keyboard = false;
};

} // namespace qm
