// The main of the application's GoogleTest executable: like the shared test main, but with a
// QGuiApplication, because fonts, key sequences and Qt Quick items need one, and with the program's
// English catalogue installed as the program installs it, so that plural messages read as English
// ("2 items") whatever the machine's language, with Qt Quick's software renderer pinned (unless a run
// asks for OpenGL), and with a runtime folder of its own when the environment names none.
#include "TestRenderer.h"
#include "app/platform/UiTranslations.h"
#include "support/PrivateRuntimeFolder.h"

#include <QGuiApplication>
#include <QtGlobal>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs the binary outside CTest's environment, so the default has to live here:
    // no test may need a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt Quick draws with its software renderer whatever this machine has, unless a test run asks for
    // OpenGL.
    qm::test::pinTestRenderer();

    const qm::test::PrivateRuntimeFolder runtime;

    ::testing::InitGoogleTest(&argc, argv);
    QGuiApplication app(argc, argv);
    const qm::UiTranslations english;
    return RUN_ALL_TESTS();
}
