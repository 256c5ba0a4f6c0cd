#include "ScreenReaderSwitch.h"

#include <QAccessible>

#include <dlfcn.h>

namespace qm::test {
namespace {

// Qt 6.4 exports these as private API (no header is installed for them): the application's platform
// integration, the base integration's accessibility (the offscreen platform keeps it), and that
// accessibility's switch. They are called as the ABI calls a member function: `this` first.
constexpr const char* kIntegration = "_ZN22QGuiApplicationPrivate20platform_integrationE";
constexpr const char* kAccessibility = "_ZNK20QPlatformIntegration13accessibilityEv";
constexpr const char* kSetActive = "_ZN22QPlatformAccessibility9setActiveEb";

using AccessibilityOf = void* (*)(const void* integration);
using SetActive = void (*)(void* accessibility, bool active);

template <typename Function> Function symbol(const char* name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

void setActive(void* accessibility, bool active)
{
    if (const auto set = symbol<SetActive>(kSetActive); accessibility != nullptr && set != nullptr)
        set(accessibility, active);
}

} // namespace

ScreenReaderSwitch::ScreenReaderSwitch()
{
    auto* const* integration = static_cast<void* const*>(dlsym(RTLD_DEFAULT, kIntegration));
    const auto accessibilityOf = symbol<AccessibilityOf>(kAccessibility);
    if (integration == nullptr || *integration == nullptr || accessibilityOf == nullptr)
        return;
    m_accessibility = accessibilityOf(*integration);
    setActive(m_accessibility, true);
}

ScreenReaderSwitch::~ScreenReaderSwitch()
{
    setActive(m_accessibility, false);
}

bool ScreenReaderSwitch::isOn() const
{
    return QAccessible::isActive();
}

} // namespace qm::test
