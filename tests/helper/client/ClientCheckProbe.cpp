// Runs the helper's caller check on one process, as the helper would, so that a test can run it with
// the helper's unit's capabilities (under setpriv) rather than the test's own. Prints the probe's
// effective capabilities ("CapEff<TAB>hex"), then "admitted" or "refused<TAB>why".
// Usage: qm_client_check_probe PID TRUSTED_EXECUTABLE
#include "helper/ClientCheck.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PID TRUSTED_EXECUTABLE\n", argv[0]);
        return 2;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("CapEff:"))
                std::printf("CapEff\t%s\n", line.mid(7).trimmed().constData());
        }
    }
    const std::optional<std::string> refusal = qm::ClientCheck::refusalOf(
        pid_t(std::atol(argv[1])), qm::Path(argv[2]), qm::ClientCheck::memoryFileDevice());
    if (refusal)
        std::printf("refused\t%s\n", refusal->c_str());
    else
        std::printf("admitted\n");
    return 0;
}
