#pragma once

namespace qm::test {

// Switches the platform's accessibility on for as long as it lives, as a screen reader's bus does for
// the real application, and off again when it goes. Qt Quick's controls give themselves their role
// and their name only while the platform reports accessibility active: `QAccessible::setActive` alone
// tells the items that exist but leaves `QAccessible::isActive()` false, so a control made later, and
// every name, stays unset. The offscreen platform has no bridge to switch it, so this reaches the
// platform's own switch in Qt 6.4's QPA layer. Make it before the page loads; it does not install any
// bridge, so nothing is sent anywhere. `isOn` says whether it took.
class ScreenReaderSwitch
{
public:
    ScreenReaderSwitch();
    ~ScreenReaderSwitch();
    ScreenReaderSwitch(const ScreenReaderSwitch&) = delete;
    ScreenReaderSwitch& operator=(const ScreenReaderSwitch&) = delete;

    // Whether Qt now reports accessibility active.
    bool isOn() const;

private:
    void* m_accessibility = nullptr;
};

} // namespace qm::test
