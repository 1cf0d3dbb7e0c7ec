# Sourced by the scripts that need Debian packages:
#   install_missing [--no-install-recommends] PACKAGE...
# installs those of them not yet installed, and runs no apt-get at all when
# every one is; with the option, without the packages they recommend.
install_missing() {
  local missing=() options=() p sudo=""
  if [ "${1:-}" = --no-install-recommends ]; then
    options+=("$1")
    shift
  fi
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  ((${#missing[@]})) || return 0
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${options[@]}" "${missing[@]}"
}
