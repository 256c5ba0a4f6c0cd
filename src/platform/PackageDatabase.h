#pragma once

#include "platform/FileSystem.h"

#include <QString>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace qm {

// One package of the system's package manager.
struct InstalledPackage
{
    QString name;    // the package name ("firefox-esr"), architecture qualifier dropped
    QString version; // the installed version as the manager writes it; empty when unknown

    bool operator==(const InstalledPackage&) const = default;
};

// What the package manager recorded of one installed file: the package it belongs to and the MD5 of
// the content that package installed, when it keeps one.
struct RecordedFile
{
    QString package; // the package name, architecture qualifier dropped
    QByteArray md5;  // 32 lower-case hex digits; empty when the package lists the file without a checksum

    bool operator==(const RecordedFile&) const = default;
};

// What the package manager recorded of the files asked about, and whether that answer stands on the
// whole database. A file left out of `files` while `complete` is false may still be a package's: the
// database could be read only in part (a file past its bound, one that could not be read, more packages
// than are read, a status file cut short or missing), so "no package recorded it" cannot be told.
struct RecordedFiles
{
    std::map<Path, RecordedFile> files;
    bool complete = true;

    bool operator==(const RecordedFiles&) const = default;
};

// The packages the manager records by state, names without an architecture qualifier. A package with an
// instance for any architecture in a state other than "not-installed" and "config-files" (installed,
// unpacked, half-installed, …) is `present`; one whose every instance is removed with only its
// configuration files kept is `configFilesOnly`. `complete` is false when the records could not be read
// whole: then a name missing from `present` may still be installed.
struct PackageStates
{
    std::set<QString> present;
    std::set<QString> configFilesOnly;
    bool complete = true;

    bool operator==(const PackageStates&) const = default;
};

// The system's package manager, asked only what it owns: which package installed a file, and which
// files a package installed. It never installs or removes anything. Engines hold one through a
// pointer so tests can pass a fake. Safe to call from any thread; blocks on the file system.
class PackageDatabase
{
public:
    virtual ~PackageDatabase();

    // The owners of `files` (absolute paths as the manager records them, compared byte for byte),
    // one answer per file that a package owns; files no package owns are left out. One call reads the
    // database once, so callers ask for all their files together.
    virtual std::map<Path, InstalledPackage> owners(const std::vector<Path>& files) const = 0;
    // The files `package` installed, as the manager records them (folders included); empty when the
    // package is not installed or its list cannot be read.
    virtual std::vector<Path> filesOf(const QString& package) const = 0;
    // The owner and recorded MD5 of each of `files` (absolute paths as they stand on disk), one answer
    // per file a package recorded: a file it checksums, a configuration file whose checksum the manager
    // keeps (a conffile), or a file it lists without a checksum (answered with an empty MD5); others
    // (no owner, an obsolete configuration file) are left out. `/bin`, `/sbin` and `/lib*` name the same
    // files as their `/usr` counterparts, as merged /usr makes them. A diverted path answers for the package
    // that diverted it, and the path it was diverted to for the package whose file went there. One call reads
    // the database once; asked about no file it still says whether the database reads as whole. Compares
    // nothing with the disk.
    virtual RecordedFiles recordedFiles(const std::vector<Path>& files) const = 0;
    // Every package the manager records, by state (one read of the database). A database that cannot
    // tell answers nothing, incomplete.
    virtual PackageStates packageStates() const;
};

// How much of Debian's package database one question reads at most.
struct DpkgLimits
{
    qint64 statusBytes = 64 * 1024 * 1024; // the status file
    qint64 listBytes = 16 * 1024 * 1024;   // one package's file list or checksum list
    std::size_t packages = 200'000;        // installed packages; those past it are not read
    qint64 diversionsBytes = 4 * 1024 * 1024;
};

// Debian's package database read directly under a system root ("/" here, a fixture tree in tests), one
// installed package at a time: `var/lib/dpkg/status` names the installed packages with their versions
// and the checksums of their configuration files, then `var/lib/dpkg/info/<package>[:<arch>].list`
// names each package's files and `<package>[:<arch>].md5sums` their checksums, each opened by name
// (never found by listing the folder), and `var/lib/dpkg/diversions` the files moved aside for another
// package's. Every file goes through the bounded reader; no dpkg child is started. A missing database
// (no status file, no file list in `info/`) owns nothing. `recordedFiles` is incomplete when the status
// file cannot be read whole, does not end where a paragraph ends, holds a paragraph without `Package:`
// or `Status:`, is damaged (a NUL or a control byte other than TAB, a line that is neither a field nor a
// continuation, a field twice in one paragraph, a `Status:` that is not three of dpkg's words), names no
// installed package or one by a name dpkg would not write, or is missing while
// `info/` holds file lists (the first 10,000 names of the folder are looked at for one), and when a
// record of a package cannot be read.
class DpkgDatabase final : public PackageDatabase
{
public:
    // How much of the database one question reads at most.
    using Limits = DpkgLimits;

    explicit DpkgDatabase(Path systemRoot = Path("/"), Limits limits = {});

    std::map<Path, InstalledPackage> owners(const std::vector<Path>& files) const override;
    std::vector<Path> filesOf(const QString& package) const override;
    RecordedFiles recordedFiles(const std::vector<Path>& files) const override;
    // The status file's paragraphs by state; a missing status file records nothing (complete), one that
    // cannot be read whole, is damaged (as for `recordedFiles`) or holds more than `Limits::packages`
    // paragraphs is incomplete.
    PackageStates packageStates() const override;
    // The states of a status file's text (see `packageStates`); complete unless it is damaged or names
    // more than `maxPackages` paragraphs. Pure.
    static PackageStates parsePackageStates(const QByteArray& status, std::size_t maxPackages);

    // The installed versions in a status file's text: the "Version" of every paragraph whose state has
    // the package's files on disk (installed, or unpacked on the way there), by package name.
    static std::map<QString, QString> parseStatus(const QByteArray& status);
    // The one name merged /usr gives `file` (an absolute path) and its alias: without its leading
    // slash, and with a leading "usr/" dropped before "bin/", "sbin/" or "lib…/" ("bin/bash" for both
    // "/bin/bash" and "/usr/bin/bash"). Pure.
    static std::string mergedUsrKey(const std::string& file);

private:
    Path m_root;
    Limits m_limits;
};

} // namespace qm
