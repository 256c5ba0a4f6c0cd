#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace qm {

// Whether the design system draws its high-contrast palette: one answer for the whole process, which
// `MotionSettings` (the desktop's preferences as the settings portal gives them) keeps up to date.
// It lives here, in a module without QML singletons of its own, so the design system's `Palette`
// singleton can read it without importing its own module. Available in QML as the singleton
// `ContrastPreference` (read-only there). Lives on the GUI thread.
class ContrastPreference : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // True while the high-contrast palette is in force; false until told otherwise.
    Q_PROPERTY(bool highContrast READ highContrast NOTIFY highContrastChanged)

public:
    // The one instance of the process, made on first use and never deleted.
    static ContrastPreference* instance();
    // What QML gets in every engine: the one instance, owned by C++.
    static ContrastPreference* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    bool highContrast() const { return m_highContrast; }
    // Sets the answer; a change is announced once.
    void setHighContrast(bool high);

signals:
    void highContrastChanged();

private:
    ContrastPreference() = default;

    bool m_highContrast = false;
};

} // namespace qm
