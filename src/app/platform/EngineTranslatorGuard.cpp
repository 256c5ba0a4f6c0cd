#include "app/platform/EngineTranslatorGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTranslator>

namespace qm {

EngineTranslatorGuard::EngineTranslatorGuard(QObject& engine) : m_engine(engine)
{
    // Installing a translator sends the application a language change at once, before the engine goes
    // on to make the window: the translator is off again before any text or direction is read.
    QCoreApplication::instance()->installEventFilter(this);
}

EngineTranslatorGuard::~EngineTranslatorGuard()
{
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool EngineTranslatorGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LanguageChange)
        removeEngineTranslators();
    return false;
}

void EngineTranslatorGuard::removeEngineTranslators()
{
    const auto translators = m_engine.findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
    for (QTranslator* translator : translators) {
        // The removal sends a language change of its own, which finds this one gone.
        if (QCoreApplication::removeTranslator(translator))
            ++m_removed;
    }
}

} // namespace qm
