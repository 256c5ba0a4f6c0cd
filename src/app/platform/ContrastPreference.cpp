#include "app/platform/ContrastPreference.h"

#include <QJSEngine>

namespace qm {

ContrastPreference* ContrastPreference::instance()
{
    // Never deleted: engines may still hold it while the process ends.
    static ContrastPreference* const preference = new ContrastPreference;
    return preference;
}

ContrastPreference* ContrastPreference::create(QQmlEngine*, QJSEngine*)
{
    ContrastPreference* preference = instance();
    QJSEngine::setObjectOwnership(preference, QJSEngine::CppOwnership);
    return preference;
}

void ContrastPreference::setHighContrast(bool high)
{
    if (high == m_highContrast)
        return;
    m_highContrast = high;
    emit highContrastChanged();
}

} // namespace qm
