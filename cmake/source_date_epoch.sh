#!/bin/sh
# Prints the time every file in the release archives is stamped with: SOURCE_DATE_EPOCH
# when the environment sets it, otherwise midnight (UTC) of the latest release's date in
# CHANGELOG.md. The changelog travels in the source archive, so that a build from the
# archive, without git, stamps its packages as a build from the repository does.
#
#   cmake/source_date_epoch.sh [SOURCE_DIR]
set -eu
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
    exit 0
fi
changelog=${1:-$(dirname "$0")/..}/CHANGELOG.md
date=$(sed -n 's/^## [0-9.]* (\([0-9]\{4\}-[0-9]\{2\}-[0-9]\{2\}\))$/\1/p' "$changelog" | head -n 1)
if [ -z "$date" ]; then
    echo "$changelog has no release heading '## VERSION (YYYY-MM-DD)'" >&2
    exit 1
fi
date -u -d "$date 00:00:00" +%s
