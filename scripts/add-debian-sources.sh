#!/usr/bin/env bash
# Makes Debian's source packages reachable for apt-get source: a deb-src entry
# for the archive the machine already uses, added only when PACKAGE=VERSION's
# source is not found yet. Used by the Windows builds of Qt and libjpeg-turbo.
#
# Usage: scripts/add-debian-sources.sh PACKAGE VERSION
set -euo pipefail
package=$1
version=$2
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
if ! apt-cache showsrc "$package" 2>/dev/null | grep -q "^Version: $version\$"; then
    list=/etc/apt/sources.list.d/stampa-deb-src.sources
    if [ ! -f "$list" ]; then
        uri=$(grep -h -m1 -E '^URIs:.*debian/?$' /etc/apt/sources.list.d/*.sources 2>/dev/null |
              awk '{print $2}')
        uri=${uri:-http://deb.debian.org/debian}
        echo "add-debian-sources: adding a deb-src entry for $uri ($list)" >&2
        printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
            "$uri" | $SUDO tee "$list" >/dev/null
    fi
    $SUDO apt-get update -q >&2
fi
