#pragma once

#include "platform/Places.h"

#include <QString>
#include <QStringView>

#include <map>
#include <optional>

namespace qm {

// The values systemd gives the specifiers of a unit's command line ("%h", "%t", …) in one service
// manager: the user's manager for user units, the system's for system units, as systemd.unit(5)
// defines them. Only the specifiers that name the manager's user and its folders are known here:
// %h %u %U %g %G %E %C %S %L %T %V %t, and "%%". Every place lies under the places' system root, so
// a fixture root is never left. A plain value; reads nothing after it is made.
class SystemdSpecifiers
{
public:
    // Who runs a user's service manager: names and numeric ids as text.
    struct Account
    {
        QString name;
        QString uid;
        QString group;
        QString gid;

        // This process's user and group, from the account database; numbers where it has no name.
        static Account current();

        bool operator==(const Account&) const = default;
    };

    // Knows "%%" only: every other specifier is unknown.
    SystemdSpecifiers() = default;

    // The user manager of `account`: %h the places' home, %E, %C and %S the config, cache and state
    // homes, %L the state home's "log", %t /run/user/<uid>, %T /tmp, %V /var/tmp.
    static SystemdSpecifiers forUser(const Places& places, const Account& account);
    // The system manager: %h /root, %u and %g "root", %U and %G "0", %E /etc, %C /var/cache, %S
    // /var/lib, %L /var/log, %t /run, %T /tmp, %V /var/tmp. Not changed by a unit's "User=": systemd
    // resolves these for the manager, not for the user a service runs as.
    static SystemdSpecifiers forSystem(const Places& places);

    // `word` with every specifier replaced by its value and "%%" by "%" (a "%" ending it stays);
    // nothing when it holds a specifier not known here (systemd refuses such a command).
    std::optional<QString> expand(QStringView word) const;

    // `word` with "%%" read as "%" and every other specifier left as written: the word as a user reads
    // it in the unit.
    static QString asWritten(QStringView word);

    bool operator==(const SystemdSpecifiers&) const = default;

private:
    std::map<char16_t, QString> m_values;
};

} // namespace qm
