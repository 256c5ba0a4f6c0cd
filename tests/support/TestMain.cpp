// The shared main of every GoogleTest executable.
#include <QCoreApplication>
#include <QTranslator>
#include <QtGlobal>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Test discovery runs the binary outside CTest's environment, so the default has to live here:
    // no test may need a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // The program's English catalogue where the test program has it built in (the engines' tests), so
    // that a plural message reads as the program shows it: "2 files", never "2 file(s)".
    QTranslator english;
    if (english.load(QStringLiteral(":/i18n/quillmere_en.qm")))
        QCoreApplication::installTranslator(&english);
    return RUN_ALL_TESTS();
}
