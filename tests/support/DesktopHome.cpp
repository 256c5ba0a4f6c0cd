#include "support/DesktopHome.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace qm::test {

std::string generateDesktopHome(const std::filesystem::path& home, const std::filesystem::path& systemRoot,
                                double scale)
{
    QProcess generator;
    generator.setProcessChannelMode(QProcess::MergedChannels);
    generator.start(QStringLiteral("python3"),
                    {QStringLiteral(QM_DESKTOP_HOME_GENERATOR), QString::fromStdString(home.native()),
                     QStringLiteral("--scale"), QString::number(scale), QStringLiteral("--system"),
                     QString::fromStdString(systemRoot.native())});
    if (!generator.waitForStarted(30'000))
        return "python3 does not start: " + generator.errorString().toStdString();
    if (!generator.waitForFinished(120'000)) {
        generator.kill();
        generator.waitForFinished();
        return "the generator did not finish in two minutes";
    }
    if (generator.exitStatus() != QProcess::NormalExit || generator.exitCode() != 0)
        return "the generator failed: " + generator.readAll().toStdString();
    return {};
}

} // namespace qm::test
