#include "protocol/PackageHold.h"

#include "support/FakeCodeSigner.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

namespace fs = std::filesystem;
using SystemThreatRemovalPolicy::PackageHold;

// A package holds what it installed while its content matches, any link to what it installed and any
// link it recorded itself; records read only in part hold everything; nothing else is held.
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
        {"a link its package recorded, leading to nothing",
         {S::Unknown, name, C::package},
         true,
         PackageHold::packaged},
        {"a file no package recorded", {}, false, PackageHold::none},
        {"a link to a file no package recorded", {}, true, PackageHold::none},
        {"records read in part", {S::Unknown, std::nullopt, C::none}, false, PackageHold::recordsIncomplete},
        {"a link while records were read in part",
         {S::Unknown, std::nullopt, C::none},
         true,
         PackageHold::recordsIncomplete},
        {"a packaged file that cannot be compared",
         {S::Unknown, name, C::package},
         false,
         PackageHold::recordsIncomplete},
        {"a packaged file while records were read in part",
         {S::Signed, name, C::package, false},
         false,
         PackageHold::recordsIncomplete},
        {"a changed packaged file while records were read in part",
         {S::Invalid, name, C::package, false},
         false,
         PackageHold::recordsIncomplete},
        {"a file none recorded while records were read in part",
         {S::Unsigned, std::nullopt, C::none, false},
         false,
         PackageHold::recordsIncomplete},
        {"a link to nothing while records were read in part",
         {S::Unsigned, std::nullopt, C::none, false},
         true,
         PackageHold::recordsIncomplete},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SystemThreatRemovalPolicy::packageHold(c.info, c.isLink), c.hold) << c.what;
}

// A path that is not there holds nothing; one that cannot be looked at (here through a loop of links)
// cannot be told apart from a package's file and is held.
TEST(PackageHoldTest, APathThatCannotBeLookedAtIsHeld)
{
    test::TempTree t;
    const fs::path unit = t.fileWithContent("etc/systemd/system/backup.service", "[Service]\n");
    t.symlink("loop", "etc/systemd/loop");
    test::FakeCodeSigner signer;

    const std::vector<PackageHold> holds = SystemThreatRemovalPolicy::packageHolds(
        signer, t.root(),
        {"/etc/systemd/system/backup.service", "/etc/systemd/system/gone.service",
         "/etc/systemd/loop/x.service"});

    EXPECT_EQ(holds, (std::vector<PackageHold>{PackageHold::none, PackageHold::none,
                                               PackageHold::recordsIncomplete}));
    EXPECT_EQ(signer.inspections(), std::vector<Path>{unit});
}

} // namespace
} // namespace qm
