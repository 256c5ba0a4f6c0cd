// Runs the design system's Qt Quick tests (tests/app/qml/tst_*.qml). The QML modules come from the
// static libraries linked in, so no import path is needed. The program's English catalogue is installed
// as the program installs it, so plural messages read as English. Qt Quick draws with its software
// renderer on every machine (unless a run asks for OpenGL), with a runtime folder of its own when the
// environment names none. A test reads `underAddressSanitizer` to know whether this build runs under
// AddressSanitizer.
#include "TestRenderer.h"
#include "app/platform/UiTranslations.h"
#include "support/PrivateRuntimeFolder.h"

#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QtGlobal>
#include <QtQuickTest/quicktest.h>

#include <memory>

namespace {

class EnglishSetup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable() { m_english = std::make_unique<qm::UiTranslations>(); }
    void qmlEngineAvailable(QQmlEngine* engine)
    {
#if defined(__SANITIZE_ADDRESS__)
        constexpr bool underAddressSanitizer = true;
#else
        constexpr bool underAddressSanitizer = false;
#endif
        engine->rootContext()->setContextProperty(QStringLiteral("underAddressSanitizer"),
                                                  underAddressSanitizer);
    }
    void cleanupTestCase()
    {
        m_english.reset();
    }

private:
    std::unique_ptr<qm::UiTranslations> m_english;
};

} // namespace

int main(int argc, char** argv)
{
    // No test may need a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt Quick draws with its software renderer whatever this machine has, unless a test run asks for
    // OpenGL.
    qm::test::pinTestRenderer();
    const qm::test::PrivateRuntimeFolder runtime;
    QTEST_SET_MAIN_SOURCE_PATH
    EnglishSetup setup;
    return quick_test_main_with_setup(argc, argv, "design", QUICK_TEST_SOURCE_DIR, &setup);
}

#include "QuickTestMain.moc"
