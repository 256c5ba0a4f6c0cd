#include "protocol/HelperMessage.h"

#include <array>

namespace qm::HelperMessage {

namespace {

constexpr std::array kCodes{Code::approvalDismissed, Code::approvalNotGiven, Code::packageVouched,
                            Code::packageRecordsIncomplete};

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
    case Code::packageRecordsIncomplete:
        return QStringLiteral("package-records-incomplete");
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
