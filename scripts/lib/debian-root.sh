# Fresh Debian roots for the scripts that try the tree or its package on a
# distribution of its own: sourced, not run. Needs root (debootstrap,
# chroot, mounts); the caller runs in a mount namespace of its own
# (unshare --mount), so that the mounts go away with it whatever happens.

# The distributions the project builds on, by the names the scripts take.
debian_codename() {
  case "$1" in
    debian12|bookworm) echo bookworm ;;
    debian13|trixie) echo trixie ;;
    *) return 1 ;;
  esac
}

# The release a package was made for, as its version says (1.0~deb13:
# trixie); fails for a version that names none, or one without a suite here.
package_codename() {
  local suffix='~deb([0-9]+)([^0-9]|$)'
  [[ "$1" =~ $suffix ]] || return 1
  debian_codename "debian${BASH_REMATCH[1]}"
}

# This machine's distribution, as debian_codename answers it; empty when
# the machine is none of them.
host_codename() {
  local codename
  codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
  debian_codename "$codename" 2>/dev/null || true
}

# The Debian mirror this machine uses (its deb822 sources), or Debian's own.
debian_mirror() {
  local mirror=""
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    mirror=$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources | head -n 1)
  fi
  echo "${mirror:-http://deb.debian.org/debian}"
}

# make_debian_root DIR CODENAME LOG: a minimal root of that release in DIR
# (which must not exist), with its updates and security suites, apt that
# starts no services, and this machine's name lookups.
make_debian_root() {
  local dir=$1 codename=$2 log=$3 mirror
  mirror=$(debian_mirror)
  debootstrap --variant=minbase "$codename" "$dir" "$mirror" >"$log" 2>&1 || return 1
  rm -f "$dir/etc/apt/sources.list"
  cat >"$dir/etc/apt/sources.list.d/debian.sources" <<SOURCES
Types: deb
URIs: $mirror
Suites: $codename $codename-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: ${mirror%/debian}/debian-security
Suites: $codename-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
  printf '#!/bin/sh\nexit 101\n' >"$dir/usr/sbin/policy-rc.d"
  chmod 755 "$dir/usr/sbin/policy-rc.d"
}

# mount_debian_root DIR: the kernel's file systems and the devices, inside
# the caller's mount namespace; name lookups as on this machine.
mount_debian_root() {
  local dir=$1
  cp -L /etc/resolv.conf "$dir/etc/resolv.conf" 2>/dev/null || true
  mount -t proc proc "$dir/proc"
  mount --bind /sys "$dir/sys"
  mount --bind /dev "$dir/dev"
  mount --bind /dev/pts "$dir/dev/pts"
  mount --bind /dev/shm "$dir/dev/shm"
}

# in_debian_root DIR COMMAND...: the command inside the root, with a clean
# environment (CI passed on, since the suite reads it, and the build's cap on
# its jobs).
in_debian_root() {
  local dir=$1; shift
  chroot "$dir" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
    ${CI:+CI="$CI"} ${CMAKE_BUILD_PARALLEL_LEVEL:+CMAKE_BUILD_PARALLEL_LEVEL="$CMAKE_BUILD_PARALLEL_LEVEL"} "$@"
}
