#pragma once

#include <QtGlobal>

#include <atomic>

namespace qm::test {

// Counts every warning, critical and fatal message of the process (a QML binding that failed, a missing
// type) while still passing each to the handler before it: a picture program fails on any.
class WarningCount
{
public:
    // Installs the counting handler; call once, before the application object is made.
    static void install() { previous() = qInstallMessageHandler(count); }
    // How many such messages came so far.
    static int seen() { return counter().load(); }

private:
    static std::atomic<int>& counter()
    {
        static std::atomic<int> value{0};
        return value;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void count(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg || type == QtCriticalMsg || type == QtFatalMsg)
            ++counter();
        if (previous() != nullptr)
            previous()(type, context, message);
    }
};

} // namespace qm::test
