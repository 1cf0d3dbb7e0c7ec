# Sourced by the scripts that fetch Debian source packages:
#   add_debian_sources
# gives apt-get source bookworm's source lines when the system has none.
add_debian_sources() {
  local sudo=""
  grep -rqs '^\(Types: \)\?deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/ && return 0
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    $sudo tee /etc/apt/sources.list.d/orvessa-deb-src.sources >/dev/null
  $sudo apt-get update -qq
}
