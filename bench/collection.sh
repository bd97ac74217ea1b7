# The generated collection the benchmarks copy; sourced by them.

# random_file PATH BYTES: incompressible content.
random_file() {
  mkdir -p "$(dirname "$1")"
  head -c "$2" /dev/urandom > "$1"
}

# make_collection ROOT MIB: large archives plus many small classic files.
# The count of files is the same at every size, as in the real collection:
# only their sizes scale.
make_collection() {
  local data="$1/Data" total=$(( $2 * 1048576 ))
  local classic=2000 count
  local average=$(( total / 20 / classic ))
  local parts=(CD1 RIVENHOLD DUSKWARD COMMUNITY)
  # Classic files: one twentieth of the bytes, half in each title.
  for count in $(seq 0 $(( classic - 1 ))); do
    local bytes=$(( average / 2 + RANDOM % (average + 1) ))
    local part=$(( count % 4 ))
    if [ $(( count % 2 )) = 0 ]; then
      random_file "$data/KORRATHDATA/EMBERIS/CD$part/FILE$count.MIX" "$bytes"
    else
      random_file "$data/KORRATHDATA/SYLVANE/${parts[$part]}/FILE$count.MIX" "$bytes"
    fi
  done
  random_file "$data/KORRATHDATA/EMBERIS/CD1/TARVEK.MIX" 4096
  random_file "$data/KORRATHDATA/EMBERIS/CD1/GENERAL.MIX" 4096
  random_file "$data/KORRATHDATA/SYLVANE/CD1/MAIN.MIX" 4096
  random_file "$data/KORRATHDATA/SYLVANE/CD1/SYLVANE.MIX" 4096
  # Archives: the rest, in shares like the real collection's.
  local large=$(( total - total / 20 ))
  local -A share=(
    [MEGAFILES.XML]=1 [CONFIG.MEG]=2 [TEXTURES_SRGB.MEG]=80 [TEXTURES_COMMON_SRGB.MEG]=60
    [SFX2D_EN-US.MEG]=20 [MUSIC.MEG]=40 [TEXTURES_PATCHES_SRGB.MEG]=10 [SFX2D_ALL.MEG]=10
    [SFX3D.MEG]=20 [MOVIES.MEG]=40 [TEXTURES_EM_SRGB.MEG]=120 [TEXTURES_SY_SRGB.MEG]=120
    [MOVIES_EM.MEG]=100 [MOVIES_SY.MEG]=100)
  local shares=0 name
  for name in "${!share[@]}"; do shares=$(( shares + share[$name] )); done
  for name in "${!share[@]}"; do random_file "$data/$name" $(( large / shares * share[$name] )); done
  echo "$classic"
}
