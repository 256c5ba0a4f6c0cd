/*
 * Builds the table of systemd specifier values for a user's or the system's manager and rewrites
 * command words with it. `Account::current` reads the effective ids and their names; `forUser` and
 * `forSystem` fill `m_values` from a letter to text, with places from `Places`. `expand` replaces
 * each specifier through that table, and `asWritten` only reads "%%" as "%". The table is fixed
 * once built.
 */
#include "core/startup/SystemdSpecifiers.h"

#include "core/text/PlainText.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace qm {
namespace {

// A place as command text; a place whose bytes are not UTF-8 has none and stays unknown.
void setPlace(std::map<char16_t, QString>& values, char16_t letter, const Path& place)
{
    // When the bytes do not decode, the letter is left out, so `expand` gives nothing for a word
    // using it.
    if (const auto text = PlainText::decodeUtf8(QByteArrayView(place.native())))
        values[letter] = *text;
}

void setCommon(std::map<char16_t, QString>& values, const Places& places)
{
    setPlace(values, u'T', places.system("tmp"));
    setPlace(values, u'V', places.system("var/tmp"));
}

} // namespace

SystemdSpecifiers::Account SystemdSpecifiers::Account::current()
{
    Account account;
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    account.uid = QString::number(uid);
    account.gid = QString::number(gid);
    // The numbers stand in as names when the account database has no entry.
    account.name = account.uid;
    account.group = account.gid;
    // One buffer serves both lookups. The user's name is copied out before `getgrgid_r` reuses it,
    // since `pw_name` points into it. If the buffer is too small, a call fails and the number
    // stays.
    std::vector<char> buffer(16384);
    struct passwd entry
    {
    };
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        account.name = QString::fromUtf8(found->pw_name);
    struct group groupEntry
    {
    };
    struct group* groupFound = nullptr;
    if (::getgrgid_r(gid, &groupEntry, buffer.data(), buffer.size(), &groupFound) == 0 && groupFound &&
        groupFound->gr_name)
        account.group = QString::fromUtf8(groupFound->gr_name);
    return account;
}

SystemdSpecifiers SystemdSpecifiers::forUser(const Places& places, const Account& account)
{
    SystemdSpecifiers out;
    auto& values = out.m_values;
    setPlace(values, u'h', places.home());
    setPlace(values, u'E', places.configHome());
    setPlace(values, u'C', places.cacheHome());
    setPlace(values, u'S', places.stateHome());
    setPlace(values, u'L', places.stateHome() / "log");
    // With no uid, %t stays unknown.
    if (!account.uid.isEmpty())
        setPlace(values, u't', places.system("run/user") / account.uid.toStdString());
    setCommon(values, places);
    const std::pair<char16_t, QString> names[] = {
        {u'u', account.name}, {u'U', account.uid}, {u'g', account.group}, {u'G', account.gid}};
    for (const auto& [letter, value] : names) {
        // An empty value leaves its letter unknown rather than expanding to nothing.
        if (!value.isEmpty())
            values[letter] = value;
    }
    return out;
}

SystemdSpecifiers SystemdSpecifiers::forSystem(const Places& places)
{
    SystemdSpecifiers out;
    auto& values = out.m_values;
    setPlace(values, u'h', places.system("root"));
    setPlace(values, u'E', places.system("etc"));
    setPlace(values, u'C', places.system("var/cache"));
    setPlace(values, u'S', places.system("var/lib"));
    setPlace(values, u'L', places.system("var/log"));
    setPlace(values, u't', places.system("run"));
    setCommon(values, places);
    // These names are fixed, not looked up.
    values[u'u'] = QStringLiteral("root");
    values[u'g'] = QStringLiteral("root");
    values[u'U'] = QStringLiteral("0");
    values[u'G'] = QStringLiteral("0");
    return out;
}

std::optional<QString> SystemdSpecifiers::expand(QStringView word) const
{
    QString out;
    out.reserve(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (word[i] != u'%') {
            out += word[i];
            continue;
        }
        // A "%" ending the word stays, as systemd keeps it.
        if (++i >= word.size() || word[i] == u'%') {
            out += u'%';
            continue;
        }
        // Looked up by the UTF-16 code unit after the "%".
        const auto value = m_values.find(word[i].unicode());
        if (value == m_values.end())
            return std::nullopt;
        out += value->second;
    }
    return out;
}

QString SystemdSpecifiers::asWritten(QStringView word)
{
    QString out;
    out.reserve(word.size());
    for (qsizetype i = 0; i < word.size(); ++i) {
        out += word[i];
        // "100%%" gives "100%", and "%h" stays "%h".
        if (word[i] == u'%' && i + 1 < word.size() && word[i + 1] == u'%')
            ++i;
    }
    return out;
}

} // namespace qm
