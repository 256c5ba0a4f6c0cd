// A program whose administrator uninstall waits on a prompt that never answers by itself (STAND_IN, run
// where /usr/bin/pkexec would be), and which then ends by one road: "quit" (Quit), "close" (its last
// window closed), "term" and "int" (the signals of a logout and of a terminal), or "cancel" (the road
// given up as the sheet's Cancel gives it up; the program quits once WORK/approve has existed a second).
// It moves WORK/opt/Tool.app to WORK/Trash, as root would after an approval. It writes "prompt PID" once
// the prompt is up, "cancelled" after a cancel, and "moved" should the road ever end in a move.
// Usage: qm_prompt_at_exit quit|close|term|int|cancel STAND_IN WORK
#include "app/SignalQuit.h"
#include "app/models/AdminUninstallRoad.h"
#include "core/jobs/ExitGate.h"
#include "platform/AdminPrompt.h"
#include "platform/ProcessRunner.h"

#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// Starts STAND_IN wherever the prompt's program is asked for.
class StandInRunner final : public qm::ProcessRunner
{
public:
    explicit StandInRunner(std::filesystem::path standIn) : m_standIn(std::move(standIn)) {}
    qm::Result<qm::ProcessOutcome> run(const qm::ProcessRequest& request) const override
    {
        qm::ProcessRequest redirected = request;
        if (request.program == qm::AdminPrompt::request("").program)
            redirected.program = m_standIn;
        return qm::ProcessRunner::run(redirected);
    }

private:
    std::filesystem::path m_standIn;
};

void say(const std::string& line)
{
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string road = argc == 4 ? argv[1] : "";
    if (road != "quit" && road != "close" && road != "term" && road != "int" && road != "cancel") {
        std::fputs("usage: qm_prompt_at_exit quit|close|term|int|cancel STAND_IN WORK\n", stderr);
        return 2;
    }
    const std::filesystem::path work(argv[3]);
    QGuiApplication app(argc, argv);
    qm::SignalQuit signalQuit;
    qm::watchExit(app);

    qm::PrivilegedUninstall::Environment environment;
    environment.prompt =
        std::make_shared<qm::AdminPrompt>(std::make_shared<StandInRunner>(std::filesystem::path(argv[2])));
    environment.appDirectories = {work / "opt"};
    environment.homeTrash = work / "Trash";
    qm::AdminUninstallRoad adminRoad(qm::Uninstaller(
        qm::Trash(), [](const qm::InstalledApp&, std::stop_token) { return qint64(0); },
        [environment](const qm::Path& folder) {
            return qm::PrivilegedUninstall::moveToUserTrash(folder, environment);
        }));
    qm::InstalledApp tool;
    tool.name = QStringLiteral("Tool");
    tool.url = work / "opt/Tool.app";
    qm::UninstallPlan plan;
    plan.adminTarget = tool.url;
    adminRoad.start(tool, plan, [](const qm::InstalledApp&, const qm::AdminUninstallRoad::Outcome& outcome) {
        if (outcome.move.kind == qm::PrivilegedUninstall::Result::Kind::success)
            say("moved");
    });

    QWindow window;
    window.resize(200, 100);
    window.show();
    const QString pidFile = QString::fromStdString((work / "prompt.pid").native());
    const QString approval = QString::fromStdString((work / "approve").native());
    QTimer poll;
    bool taken = false;
    int approvedTicks = 0;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (taken) {
            // Only the cancel road lives on: a second after the approval, it quits.
            if (QFile::exists(approval) && ++approvedTicks == 100)
                QCoreApplication::quit();
            return;
        }
        QFile pid(pidFile);
        if (!pid.open(QIODevice::ReadOnly))
            return;
        taken = true;
        say("prompt " + pid.readAll().trimmed().toStdString());
        if (road == "quit") {
            QCoreApplication::quit();
        } else if (road == "close") {
            window.close();
        } else if (road == "term") {
            std::raise(SIGTERM);
        } else if (road == "int") {
            std::raise(SIGINT);
        } else {
            adminRoad.cancel();
            say("cancelled");
        }
    });
    poll.start(10);
    return QGuiApplication::exec();
}
