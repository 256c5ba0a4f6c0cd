#pragma once

// SecCodeSigner and CodeSignatureInfo stand for package provenance here: nothing is signed, and what
// vouches for a program is the package that installed it (dpkg, Flatpak or snap); `teamID` is that
// package's name.

#include "platform/FileSystem.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace qm {

// How a piece of code is signed.
enum class SigningStatus {
    Unsigned, // carries no signature at all
    Signed,   // signed with an identity
    Invalid,  // carries a signature that does not verify (or whose certificate was revoked)
    Unknown   // cannot be told: what would vouch for it could be read only in part, or a package
              // records it but its content cannot be compared; it is never called unsigned
};

// What vouches for a file on this platform, where programs carry no signature of their own.
enum class CodeSource {
    none,    // nothing: not one of the kinds below
    package, // an installed Debian package recorded it
    flatpak, // it lies in a system Flatpak deployment
    snap,    // it lies in a mounted snap
};

class PackageDatabase;

// What a static signature check found out about one file or bundle.
struct CodeSignatureInfo
{
    SigningStatus status = SigningStatus::Unsigned;
    std::optional<QString> teamID; // the signing team, when the signature names one
    // What the status stands on (`teamID` is then the package's, Flatpak's or snap's name).
    CodeSource source = CodeSource::none;
    // Whether the records this answer was judged against were read whole. False when the package
    // database could be read only in part: even a Signed or Invalid answer is then all that could be
    // told, and "no package installed it" cannot be told at all.
    bool recordsWhole = true;

    bool operator==(const CodeSignatureInfo&) const = default;
};

// The code-signing seam: static checks of a file's or bundle's code signature, without running it.
// Engines hold one through a pointer so tests can pass a fake that answers each case. Every call is
// safe from any thread and never fails: a file that cannot be read or checked is unsigned when nothing
// vouches for it, and "can't tell" (Unknown) when something would but could not be compared. A caller
// that must not act on what it cannot tell (a removal, a finding) passes an Unknown answer over.
class CodeSigner
{
public:
    virtual ~CodeSigner();

    // The signature facts of the code at `code` (a program file or a bundle folder).
    virtual CodeSignatureInfo inspect(const Path& code) const = 0;
    // The facts of every code in `codes`, in their order: `inspect` of each unless an implementation
    // can answer them together at less cost.
    virtual std::vector<CodeSignatureInfo> inspectAll(const std::vector<Path>& codes) const;
};

// The system's code checks. Programs here carry no signature; what vouches for one is how it was
// installed. A symbolic link (an alternatives link such as /usr/bin/x-terminal-emulator, a link among
// the folders) is resolved inside the system root as if it were "/" (an absolute target starts at the
// root, ".." stops there, at most the kernel's 40 links), and the file it leads to is what is judged.
// Signed: a file an installed Debian package recorded whose MD5 matches the record (a diverted path is
// the diverting package's, /bin and /usr/bin are one folder, a configuration file by the checksum the
// status file keeps), or a regular file inside a system Flatpak deployment
// (<root>/var/lib/flatpak/app|runtime/<id>/…) or a snap (<root>/snap/<name>/<revision>/…); `teamID` is
// then that package's, Flatpak's or snap's name. Invalid: a packaged file whose MD5 differs from the
// record. Unknown ("can't tell"): a file a package lists but keeps no checksum of (it has no checksum
// list, or the list leaves the file out), a packaged file whose MD5 cannot be computed (larger than
// `kMaxHashBytes`, unreadable, replaced while read), both with `teamID` the package's name; and a file
// no record was found for while the package database could be read only in part; and a link that leads
// to nothing regular (a mask to /dev/null, a dangling link) which a package recorded itself, with
// `teamID` that package's name. Unsigned: anything else, including any other link that leads to
// nothing, loops or cannot be resolved. Every answer of a question
// asked while the database could be read only in part carries `recordsWhole` false. Reads the package
// database once per `inspectAll` (also when no file is asked of it) and each inspected file once, at
// most `kMaxHashBytes` of it.
class SecCodeSigner final : public CodeSigner
{
public:
    // The most bytes of one file hashed; a larger packaged file cannot be told (Unknown).
    static constexpr qint64 kMaxHashBytes = 100'000'000;

    // Checks under `systemRoot` ("/" here, a fixture tree in tests): the code inspected must lie under
    // it. A null `packages` means the Debian database under that root.
    explicit SecCodeSigner(Path systemRoot = Path("/"), std::shared_ptr<const PackageDatabase> packages = {});

    CodeSignatureInfo inspect(const Path& code) const override;
    std::vector<CodeSignatureInfo> inspectAll(const std::vector<Path>& codes) const override;

private:
    Path m_root;
    std::shared_ptr<const PackageDatabase> m_packages;
};

} // namespace qm
