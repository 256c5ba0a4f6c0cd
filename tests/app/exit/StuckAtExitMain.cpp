// A program that closes its window while something of it is stuck on a place that never answers (a
// share whose server went away): "listing" leaves Quillmere's own folder chooser listing that place,
// "job" leaves a job of the pool stuck there, as a scan is in the kernel. It writes "closed" when its
// window has closed, and returns 3 from main once its event loop ended, so the test can tell the
// status survives however the process ends. Usage: qm_stuck_at_exit listing|job PLACE
#include "app/platform/FolderChooserDialog.h"
#include "core/jobs/JobPool.h"
#include "support/BlockingPlace.h"

#include <QGuiApplication>
#include <QThreadPool>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 3 || (std::strcmp(argv[1], "listing") != 0 && std::strcmp(argv[1], "job") != 0)) {
        std::fputs("usage: qm_stuck_at_exit listing|job PLACE\n", stderr);
        return 2;
    }
    const qm::Path place(argv[2]);
    QGuiApplication app(argc, argv);
    // Never released nor destroyed: what waits on it is stuck for good (within the cap, so a fault ends).
    static auto* const share = new qm::test::BlockingPlace(place, std::chrono::seconds(60));
    // Lives as long as the window.
    std::unique_ptr<qm::FolderChooserDialog> chooser;
    if (std::strcmp(argv[1], "listing") == 0) {
        chooser = std::make_unique<qm::FolderChooserDialog>(QStringLiteral("Choose"), QStringLiteral("Scan"),
                                                            place, nullptr, qm::FileSystem(share->hook()));
    } else {
        qm::jobPool()->start(
            [fs = qm::FileSystem(share->hook()), place] { (void)fs.openFolderForReading(place); });
    }
    QWindow window;
    window.resize(200, 100);
    window.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        if (share->holding() && window.isVisible())
            window.close();
    });
    poll.start(10);
    QObject::connect(&app, &QGuiApplication::lastWindowClosed, [] {
        std::fputs("closed\n", stdout);
        std::fflush(stdout);
    });
    return QGuiApplication::exec() == 0 ? 3 : 1;
}
