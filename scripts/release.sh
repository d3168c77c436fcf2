#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The source release: OUTDIR/libprogname-<version>.tar.gz (OUTDIR defaults
# to the current directory), made from the last commit, the same bytes each
# time it is made from that commit.
#
#   scripts/release.sh [OUTDIR]
#
# git archive rather than CPack's package_source: it takes exactly the
# committed files, needs no configured build, and fixes owner, order and
# times by itself.
set -euo pipefail
outdir=${1:-.}
source_dir=$(cd "$(dirname "$0")/.." && pwd)

if ! git -C "$source_dir" rev-parse --verify -q HEAD >/dev/null; then
  echo "error: $source_dir is not a git checkout with a commit to release" >&2
  exit 1
fi
# The release is the commit, so anything not in it would be missing from it.
dirt=$(git -C "$source_dir" status --porcelain=v1 --untracked-files=all)
if [[ -n $dirt ]]; then
  echo "error: the tree has changes the last commit does not hold; commit or remove them:" >&2
  echo "$dirt" >&2
  exit 1
fi

version=$(git -C "$source_dir" show HEAD:CMakeLists.txt |
  sed -n 's/^project(progname VERSION \([0-9][0-9.]*\).*/\1/p')
if [[ ! $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "error: no project(progname VERSION X.Y.Z) in CMakeLists.txt" >&2
  exit 1
fi

mkdir -p "$outdir"
name=libprogname-$version
tarball=$outdir/$name.tar.gz
# git archive dates every entry at the commit's time, owns it by root,
# writes the tree's sorted order, and with tar.umask gives modes 644 and
# 755; gzip -n leaves out the name and time it would otherwise record.
trap 'rm -f "$tarball.tmp"' EXIT
git -C "$source_dir" -c tar.umask=022 archive --format=tar --prefix="$name/" HEAD | gzip -9 -n >"$tarball.tmp"
mv "$tarball.tmp" "$tarball"
echo "$tarball"
