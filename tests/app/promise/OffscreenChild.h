#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace qm::test {

// Starts `program` with `arguments` as a child of the test, drawing offscreen, its errors passed through
// to the test's own; its output is read by the test. The caller waits for it to start.
inline void startOffscreenChild(QProcess& child, const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
}

} // namespace qm::test
