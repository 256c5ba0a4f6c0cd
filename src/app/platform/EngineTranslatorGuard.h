#pragma once

#include <QObject>

class QEvent;

namespace qm {

// Takes a translator that `engine` (the QML application engine) installs on the application off again
// the moment it is installed, for as long as this lives. Qt's QML application engine installs Qt's own
// catalogue for the default locale (`qt_<lang>.qm` from Qt's translations folder) and any `qml_<lang>.qm`
// beside the main QML file; both go around UiTranslations, which takes Qt's catalogue only beside a
// catalogue of ours. Without this an English window would read Qt's key names and buttons in the
// locale's language, and mirror whenever that catalogue says right to left (Arabic, Hebrew, Persian).
// Looks only at translators `engine` owns; UiTranslations' own stay. Make it before the engine's first
// load, on the GUI thread, with the application object alive.
class EngineTranslatorGuard : public QObject
{
    Q_OBJECT
public:
    explicit EngineTranslatorGuard(QObject& engine);
    ~EngineTranslatorGuard() override;
    EngineTranslatorGuard(const EngineTranslatorGuard&) = delete;
    EngineTranslatorGuard& operator=(const EngineTranslatorGuard&) = delete;

    // How many translators of the engine's were taken off so far.
    int removed() const { return m_removed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void removeEngineTranslators();

    QObject& m_engine;
    int m_removed = 0;
};

} // namespace qm
