#include "protocol/PackageHold.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using SystemThreatRemovalPolicy::PackageHold;

// A package holds what it installed while its content matches, and any link to what it installed;
// records read only in part hold everything; nothing else is held.
TEST(PackageHoldTest, WhatAPackageVouchesForIsHeld)
{
    struct Case
    {
        const char* what;
        CodeSignatureInfo info;
        bool isLink;
        PackageHold hold;
    };
    using S = SigningStatus;
    using C = CodeSource;
    const std::optional<QString> name = QStringLiteral("auditd");
    const Case cases[] = {
        {"a packaged file", {S::Signed, name, C::package}, false, PackageHold::packaged},
        {"a link to a packaged file", {S::Signed, name, C::package}, true, PackageHold::packaged},
        {"a changed packaged file", {S::Invalid, name, C::package}, false, PackageHold::none},
        {"a link to a changed packaged file", {S::Invalid, name, C::package}, true, PackageHold::packaged},
        {"a file no package recorded", {}, false, PackageHold::none},
        {"a link to a file no package recorded", {}, true, PackageHold::none},
        {"records read in part", {S::Unknown, std::nullopt, C::none}, false, PackageHold::recordsIncomplete},
        {"a link while records were read in part",
         {S::Unknown, std::nullopt, C::none},
         true,
         PackageHold::recordsIncomplete},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemThreatRemovalPolicy::packageHold(c.info, c.isLink), c.hold) << c.what;
}

} // namespace
} // namespace qm
