/*
 * Tests the helper's D-Bus protocol functions. Calls built for the helper object must carry their
 * member and arguments, and replies made with reply or versionReply must parse back to the same
 * values. Messages of any other shape, including error replies and wrong value types or counts,
 * must parse to nullopt. A reply with a message code and a map of values round-trips, and the
 * two-value form still reads as a reply without a code.
 */
#include "protocol/HelperProtocol.h"

#include <QDBusMessage>
#include <QVariant>

#include <gtest/gtest.h>

namespace qm {
namespace {

using namespace HelperProtocol;

TEST(HelperProtocolTest, CallsAddressTheHelperObjectWithTheirArguments)
{
    // Service and interface share one name, and the object path is that name written with slashes.
    const QDBusMessage version = versionCall();
    EXPECT_EQ(version.service(), QStringLiteral("com.vellora.helper"));
    EXPECT_EQ(version.path(), QStringLiteral("/com/vellora/helper"));
    EXPECT_EQ(version.interface(), QStringLiteral("com.vellora.helper"));
    EXPECT_EQ(version.member(), QStringLiteral("version"));
    EXPECT_TRUE(version.arguments().isEmpty());

    const QDBusMessage action = performActionCall(QStringLiteral("flushDNS"));
    EXPECT_EQ(action.member(), QStringLiteral("performAction"));
    EXPECT_EQ(action.arguments(), QVariantList{QStringLiteral("flushDNS")});

    const QStringList paths{QStringLiteral("/etc/systemd/system/a.service"), QStringLiteral("/x")};
    // An empty first argument is still sent, so the removal keeps two arguments in order: that
    // string, then the path list.
    const QDBusMessage removal = removeSystemThreatCall(QString(), paths);
    EXPECT_EQ(removal.member(), QStringLiteral("removeSystemThreat"));
    ASSERT_EQ(removal.arguments().size(), 2);
    EXPECT_EQ(removal.arguments().at(0).toString(), QString());
    EXPECT_EQ(removal.arguments().at(1).toStringList(), paths);
}

TEST(HelperProtocolTest, RepliesCarryTheirValuesAndOtherShapesAreNotReplies)
{
    const QDBusMessage call = performActionCall(QStringLiteral("freeMemory"));
    const HelperReply answer{true, QStringLiteral("Page cache dropped")};
    // A reply built from the call parses back to an equal HelperReply. The version reply carries
    // the string "1.0".
    EXPECT_EQ(helperReplyFrom(reply(call, answer)), answer);
    EXPECT_EQ(versionFromReply(versionReply(versionCall())), QStringLiteral("1.0"));

    // The call itself is not a reply, and neither is an error reply made from it.
    EXPECT_EQ(helperReplyFrom(call), std::nullopt);
    EXPECT_EQ(helperReplyFrom(call.createErrorReply(accessDeniedError(), QStringLiteral("no"))),
              std::nullopt);
    // A string "true" is not accepted in place of the boolean flag.
    EXPECT_EQ(helperReplyFrom(call.createReply(QVariantList{QStringLiteral("true"), QStringLiteral("x")})),
              std::nullopt);
    // A flag without its sentence has too few values to be a reply.
    EXPECT_EQ(helperReplyFrom(call.createReply(QVariantList{true})), std::nullopt);
    // A version given as a number rather than a string is refused.
    EXPECT_EQ(versionFromReply(call.createReply(QVariantList{1})), std::nullopt);
    EXPECT_EQ(versionFromReply(versionReply(versionCall()).createErrorReply(unknownMethodError(), QString())),
              std::nullopt);
}

// A reply carries a message code and its values beside the flag and the English sentence; an older
// helper's two values read as a reply without a code.
TEST(HelperProtocolTest, RepliesCarryACodeWithItsValuesAndTheOlderTwoValueReplyStillReads)
{
    const QDBusMessage call =
        removeSystemThreatCall(QString(), {QStringLiteral("/etc/systemd/system/a.service")});
    // A refusal carrying a message code and a map of named values for that code.
    const HelperReply coded{false, QStringLiteral("Refused"), QStringLiteral("package-vouched"),
                            QVariantMap{{QStringLiteral("name"), QStringLiteral("a.service")}}};
    const QDBusMessage answer = reply(call, coded);
    // The signature is a boolean, two strings and a map from strings to variants, in that order.
    EXPECT_EQ(replySignature(), QStringLiteral("bssa{sv}"));
    EXPECT_EQ(helperReplyFrom(answer), coded);
    EXPECT_EQ(helperReplyFrom(call.createReply(QVariantList{true, QStringLiteral("Removed 1 item")})),
              (HelperReply{true, QStringLiteral("Removed 1 item")}));
    // Four values whose third is an integer rather than the code string do not parse.
    EXPECT_EQ(helperReplyFrom(call.createReply(QVariantList{true, QStringLiteral("x"), 3, QVariantMap()})),
              std::nullopt);

    // The approval names the removal it is for, and goes to its caller alone.
    const QDBusMessage approved = removalApproved(call);
    EXPECT_EQ(approved.type(), QDBusMessage::SignalMessage);
    EXPECT_EQ(approved.member(), removalApprovedSignal());
    EXPECT_EQ(approved.interface(), interfaceName());
    ASSERT_EQ(approved.arguments().size(), 2);
    // The signal's second argument repeats the path list of the removal call it approves.
    EXPECT_EQ(approved.arguments().at(1).toStringList(), call.arguments().at(1).toStringList());
    EXPECT_TRUE(introspectionXml().contains(QStringLiteral("<signal name=\"removalApproved\">")));
    EXPECT_TRUE(
        introspectionXml().contains(QStringLiteral("<arg name=\"code\" type=\"s\" direction=\"out\"/>")));
}

} // namespace
} // namespace qm
