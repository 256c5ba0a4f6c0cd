#include "protocol/HelperMessage.h"

#include <array>

namespace qm::HelperMessage {

namespace {

constexpr std::array kCodes{Code::approvalDismissed, Code::approvalNotGiven, Code::packageVouched};

} // namespace

QString toRaw(Code code)
{
    switch (code) {
    case Code::approvalDismissed:
        return QStringLiteral("approval-dismissed");
    case Code::approvalNotGiven:
        return QStringLiteral("approval-not-given");
    case Code::packageVouched:
        return QStringLiteral("package-vouched");
    }
    return {};
}

std::optional<Code> fromRaw(const QString& raw)
{
    for (const Code code : kCodes) {
        if (toRaw(code) == raw)
            return code;
    }
    return std::nullopt;
}

} // namespace qm::HelperMessage
