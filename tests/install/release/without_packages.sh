#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs COMMAND as if the installed Debian PACKAGEs were not: in a mount
# namespace of its own, /usr (and /etc, for their conffiles) is an overlay
# in which each of their files is whited out, so that no search, however it
# looks, can find them. The machine's own directories are left as they are.
# Needs root (unshare, mount).
#
#   without_packages.sh --packages=LIST -- COMMAND...
#
# LIST is comma-separated.
source "$(dirname "$0")/../../lib/testlib.sh"
usage="without_packages.sh --packages=LIST -- COMMAND..."
parse_args "$usage" "$@"
IFS=, read -ra package_list <<<"$packages"
((${#rest[@]} && ${#package_list[@]})) || usage_error "$usage" "no packages or no command"
set -- "${rest[@]}"

# The overlay's layers are on a tmpfs that goes with the namespace; only its
# mount point is made and removed out here.
if [[ -z ${PROGNAME_WITHOUT_PACKAGES_LAYER:-} ]]; then
  layer=$(mktemp -d /tmp/without-packages.XXXXXX)
  status=0
  unshare --mount --propagation private env PROGNAME_WITHOUT_PACKAGES_LAYER="$layer" \
    "$0" --packages="$packages" -- "$@" || status=$?
  rmdir "$layer"
  exit $status
fi

# A package that is not installed is hidden already.
paths=()
for package in "${package_list[@]}"; do
  if dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed; then
    mapfile -t -O "${#paths[@]}" paths < <(dpkg -L "$package" | grep '^/')
  fi
done
layer=$PROGNAME_WITHOUT_PACKAGES_LAYER
mount -t tmpfs tmpfs "$layer"
hidden=()
declare -A overlaid=()
for path in "${paths[@]}"; do
  # Directories are shared with other packages; left empty, they hide
  # nothing a search could find.
  [[ -d $path && ! -L $path ]] && continue
  [[ -e $path || -L $path ]] || continue
  # Each top directory that holds such a file (/usr; /etc for conffiles)
  # gets an overlay of its own.
  top=${path#/}
  top=${top%%/*}
  if [[ ! $top =~ ^(usr|etc|opt|var)$ ]]; then
    echo "error: $path is outside /usr, /etc, /opt and /var, so it cannot be hidden here" >&2
    exit 1
  fi
  overlaid[$top]=1
  mkdir -p "$layer/$top/upper/$(dirname "${path#/"$top"/}")" "$layer/$top/work"
  mknod "$layer/$top/upper/${path#/"$top"/}" c 0 0
  hidden+=("$path")
done
for top in "${!overlaid[@]}"; do
  mount -t overlay overlay \
    -o "lowerdir=/$top,upperdir=$layer/$top/upper,workdir=$layer/$top/work" "/$top"
done
for path in "${hidden[@]}"; do
  if [[ -e $path || -L $path ]]; then
    echo "error: $path is still there" >&2
    exit 1
  fi
done
if ((${#hidden[@]} == 0)); then
  echo "error: ${package_list[*]} have no files installed to hide" >&2
  exit 1
fi
exec "$@"
