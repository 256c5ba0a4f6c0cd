/*
 * Keeps the keyboard flag from an application-wide event filter, installed in the constructor and
 * removed in the destructor. Key presses set the flag and pointer presses clear it. setKeyboard
 * emits only on a real change.
 */
#include "InputMode.h"

#include <QCoreApplication>
#include <QEvent>

namespace qm {

InputMode::InputMode(QObject* parent) : QObject(parent)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->installEventFilter(this);
}

InputMode::~InputMode()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool InputMode::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    // Qt sends ShortcutOverride before a key that may be a shortcut, so keys a shortcut takes
    // still count.
    case QEvent::ShortcutOverride:
        setKeyboard(true);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        setKeyboard(false);
        break;
    default:
        break;
    }
    // The base filter returns false, so every event continues to its target.
    return QObject::eventFilter(watched, event);
}

void InputMode::setKeyboard(bool keyboard)
{
    if (m_keyboard == keyboard)
        return;
    m_keyboard = keyboard;
    emit keyboardChanged();
}

} // namespace qm
