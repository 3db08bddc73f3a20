# Sourced by the scripts that install what they need.
#
# install_missing NAME PACKAGE...: installs those of the Debian packages that are not installed
# yet (with sudo when not root), saying so under NAME; fails when apt-get does.
install_missing() {
  local name=$1 p missing=() sudo=""
  shift
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "$name: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq && $sudo apt-get install -y -qq "${missing[@]}"
}
