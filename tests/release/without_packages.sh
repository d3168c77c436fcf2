#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs COMMAND as if the installed Debian PACKAGEs were not: in a mount
# namespace of its own, /usr is an overlay in which each of their files is
# whited out, so that no search, however it looks, can find them. The
# machine's own /usr is left as it is. Needs root (unshare, mount).
#
#   without_packages.sh PACKAGE... -- COMMAND...
set -euo pipefail
packages=()
while (($#)) && [[ $1 != -- ]]; do
  packages+=("$1")
  shift
done
if (($# < 2 || ${#packages[@]} == 0)); then
  echo "usage: $0 PACKAGE... -- COMMAND..." >&2
  exit 2
fi
shift

# The overlay's layers are on a tmpfs that goes with the namespace; only its
# mount point is made and removed out here.
if [[ -z ${PROGNAME_WITHOUT_PACKAGES_LAYER:-} ]]; then
  layer=$(mktemp -d /tmp/without-packages.XXXXXX)
  status=0
  unshare --mount --propagation private env PROGNAME_WITHOUT_PACKAGES_LAYER="$layer" \
    "$0" "${packages[@]}" -- "$@" || status=$?
  rmdir "$layer"
  exit $status
fi

# A package that is not installed is hidden already.
paths=()
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed; then
    mapfile -t -O "${#paths[@]}" paths < <(dpkg -L "$package" | grep '^/')
  fi
done
layer=$PROGNAME_WITHOUT_PACKAGES_LAYER
mount -t tmpfs tmpfs "$layer"
mkdir "$layer/upper" "$layer/work"
hidden=()
for path in "${paths[@]}"; do
  # Directories are shared with other packages; left empty, they hide
  # nothing a search could find.
  [[ -d $path && ! -L $path ]] && continue
  [[ -e $path || -L $path ]] || continue
  if [[ $path != /usr/* ]]; then
    echo "error: $path is outside /usr, so it cannot be hidden here" >&2
    exit 1
  fi
  mkdir -p "$layer/upper/$(dirname "${path#/usr/}")"
  mknod "$layer/upper/${path#/usr/}" c 0 0
  hidden+=("$path")
done
mount -t overlay overlay -o "lowerdir=/usr,upperdir=$layer/upper,workdir=$layer/work" /usr
for path in "${hidden[@]}"; do
  if [[ -e $path || -L $path ]]; then
    echo "error: $path is still there" >&2
    exit 1
  fi
done
if ((${#hidden[@]} == 0)); then
  echo "error: ${packages[*]} have no files installed to hide" >&2
  exit 1
fi
exec "$@"
