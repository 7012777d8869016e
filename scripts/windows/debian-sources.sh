# Sourced by the Windows build scripts: fetches Debian's own source packages through a
# private apt state in the cache, derived from the machine's package sources, so the
# machine's apt configuration is left as it is.
#   debian_source <folder> <package> [version]
#     downloads the source package into <folder> (the given version, or the newest one that
#     downloads: the security pocket's newest may answer 404 while the main pocket's does not)

debian_apt_state=$cache/apt-sources
debian_apt_options=(-o "Dir::State::Lists=$debian_apt_state/lists"
                    -o "Dir::Etc::SourceParts=$debian_apt_state/sources.list.d"
                    -o "Dir::Etc::SourceList=/dev/null")

debian_sources_ready() {
  [[ -d $debian_apt_state/lists/partial && -n $(ls "$debian_apt_state/lists" 2>/dev/null | grep -v partial) ]] && return 0
  mkdir -p "$debian_apt_state/sources.list.d" "$debian_apt_state/lists/partial"
  local found=0 file
  for file in /etc/apt/sources.list.d/*.sources; do
    [[ -e $file ]] || continue
    if grep -q '^Types: *deb$' "$file" && grep -qi 'debian' "$file"; then
      sed 's/^Types: *deb$/Types: deb-src/' "$file" >"$debian_apt_state/sources.list.d/$(basename "$file")"
      found=1
    fi
  done
  if [[ -f /etc/apt/sources.list ]] && grep -q '^deb .*debian' /etc/apt/sources.list; then
    sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list >"$debian_apt_state/sources.list.d/src.list"
    found=1
  fi
  if [[ $found == 0 ]]; then
    echo "no Debian package source found in /etc/apt to derive a source entry from" >&2
    return 1
  fi
  apt-get "${debian_apt_options[@]}" update -qq
}

debian_source() {
  local folder=$1 package=$2 version=${3:-} candidate
  debian_sources_ready
  mkdir -p "$folder"
  if [[ -n $version ]]; then
    (cd "$folder" && apt-get "${debian_apt_options[@]}" source --download-only "$package=$version")
    return
  fi
  # Each try in a folder of its own: a failed one leaves the files that did download.
  for candidate in $(apt-cache "${debian_apt_options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -rV); do
    rm -rf "$folder/.try" && mkdir "$folder/.try"
    if (cd "$folder/.try" && apt-get "${debian_apt_options[@]}" source --download-only "$package=$candidate") >/dev/null 2>&1; then
      mv "$folder"/.try/* "$folder/" && rmdir "$folder/.try"
      echo "$candidate"
      return 0
    fi
  done
  rm -rf "$folder/.try"
  echo "no version of the source package $package downloads" >&2
  return 1
}
