#!/usr/bin/env bash
# Builds the Debian package from this build with cpack into a temporary folder and checks it against
# what a user is told: its files (folders left out) are exactly the ones the README's install section
# lists, it carries the maintainer scripts that unregister the helper and reload systemd and the
# system bus, and its polkit policy asks an administrator for every removal. The package is made from the test build itself (same install rules, same prefix /usr),
# so the test costs a staged install, a strip and the archive, not a second optimised build.
# Usage: package_contents_test.sh BUILD_DIR README
set -euo pipefail

build=$1
readme=$2

work=$(mktemp -d /tmp/qm-package-XXXXXX)
trap 'rm -rf -- "$work"' EXIT

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    echo "FAIL: cpack could not build the package" >&2
    exit 1
fi
shopt -s nullglob
debs=("$work"/*.deb)
if ((${#debs[@]} != 1)); then
    echo "FAIL: cpack made ${#debs[@]} packages, not one" >&2
    exit 1
fi
deb=${debs[0]}

# The package's files: every entry of its data archive that is not a folder, as an absolute path.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's:^\./:/:' | sort >"$work/packaged"

# The README's list: the paths in the fenced blocks of its install section.
awk '
    /^## / { in_section = ($0 ~ /^## Install/) }
    in_section && /^```/ { in_block = !in_block; next }
    in_section && in_block && $1 ~ /^\// { print $1 }
' "$readme" | sort >"$work/documented"
if [[ ! -s $work/documented ]]; then
    fail "the README's install section lists no files"
fi
while IFS= read -r path; do
    fail "packaged but not named in the README: $path"
done < <(comm -23 "$work/packaged" "$work/documented")
while IFS= read -r path; do
    fail "named in the README but not packaged: $path"
done < <(comm -13 "$work/packaged" "$work/documented")

# The maintainer scripts are in the package, executable, and parse as shell.
dpkg-deb -e "$deb" "$work/control"
for script in prerm postinst postrm; do
    if [[ ! -x $work/control/$script ]]; then
        fail "the package has no executable $script"
    elif ! sh -n "$work/control/$script"; then
        fail "$script does not parse"
    fi
done
# The packaged polkit policy keeps its defaults: maintenance the active user without a password; a removal
# an administrator for everyone, every time (never auth_admin_keep), with a prompt that names what goes.
policy=/usr/share/polkit-1/actions/com.vellora.helper.policy
dpkg-deb --fsys-tarfile "$deb" | tar -xO ".$policy" >"$work/policy" 2>/dev/null || fail "no $policy in the package"
# One action's defaults as "any inactive active", read from its <action> element.
defaults_of() {
    awk -v id="$1" '
        index($0, "<action id=\"" id "\">") { inside = 1 }
        inside && /<\/action>/ { inside = 0 }
        inside && match($0, /<allow_(any|inactive|active)>[a-z_]+</) {
            value = $0; sub(/.*<allow_[a-z]+>/, "", value); sub(/<.*/, "", value)
            kind = $0; sub(/.*<allow_/, "", kind); sub(/>.*/, "", kind)
            found[kind] = value
        }
        END { print found["any"], found["inactive"], found["active"] }
    ' "$work/policy"
}
maintenance=$(defaults_of com.vellora.helper.maintenance)
[[ $maintenance == "auth_admin auth_admin yes" ]] ||
    fail "the maintenance action's defaults are \"$maintenance\", not \"auth_admin auth_admin yes\""
removal=$(defaults_of com.vellora.helper.remove-threat)
[[ $removal == "auth_admin auth_admin auth_admin" ]] ||
    fail "the removal's defaults are \"$removal\", not \"auth_admin auth_admin auth_admin\""
grep -q '<message>.*\$(path).*</message>' "$work/policy" || fail "the removal's prompt does not name \$(path)"
grep -q '<policyconfig gettext-domain="quillmere">' "$work/policy" || fail "the policy's texts have no gettext domain"

# The dependencies dpkg-shlibdeps found are there beside the named ones.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6dbus6 libc6; do
    [[ $depends == *"$library"* ]] || fail "Depends does not name $library: $depends"
done

# Qt's own catalogues, which the program installs beneath its own, are recommended.
recommends=$(dpkg-deb -f "$deb" Recommends)
[[ $recommends == *"qt6-translations-l10n"* ]] || fail "Recommends does not name qt6-translations-l10n: $recommends"

if ((failures > 0)); then
    echo "package contents: $failures failure(s)" >&2
    exit 1
fi
echo "package contents: $(wc -l <"$work/packaged") files, as the README lists them"
