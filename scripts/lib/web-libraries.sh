# The game's libraries for the browser, built with emcc from Debian's own source packages.
# Sourced by scripts/build-web; web_libraries PREFIX_VAR sets PREFIX_VAR to the folder that holds
# include/, lib/ and lib/pkgconfig/, building it first when the cache lacks it.
#
# The sources come through `apt-get source` with a private sources file and lists folder made
# from the machine's own apt sources with deb-src added, so the system's apt setup is untouched.
# The built folder is kept outside the clone, keyed by the package versions, the compiler and
# this recipe's revision, so later builds and CI on the same machine reuse it.

web_source_packages=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype sqlite3 pugixml)
# Raise when the recipe below changes what it builds.
web_recipe_revision=1

web_cache_root() { echo "${BUBBLE_WEB_CACHE:-$HOME/.cache/bubble-web}"; }

# Runs apt-get on the private sources (deb and deb-src) and lists.
web_apt() {
  local root; root=$(web_cache_root)/apt
  mkdir -p "$root/etc/sources.list.d" "$root/lists/partial" "$root/cache/archives/partial"
  local list=$root/etc/sources.list parts=$root/etc/sources.list.d
  if [ ! -s "$list" ] && [ -z "$(ls -A "$parts")" ]; then
    # One-line and deb822 sources alike, each with its deb-src twin.
    if [ -f /etc/apt/sources.list ]; then
      sed -n 's/^deb \(.*\)/deb \1\ndeb-src \1/p' /etc/apt/sources.list > "$list"
    fi
    touch "$list"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      sed 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "$f" > "$parts/$(basename "$f")"
    done
    for f in /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      sed -n 's/^deb \(.*\)/deb \1\ndeb-src \1/p' "$f" > "$parts/$(basename "$f")"
    done
  fi
  local tool=apt-get
  if [ "$1" = showsrc ]; then tool=apt-cache; fi
  "$tool" -o Dir::Etc::SourceList="$list" -o Dir::Etc::SourceParts="$parts" \
    -o Dir::State::Lists="$root/lists" -o Dir::Cache="$root/cache" \
    -o APT::Sandbox::User="$(id -un)" "$@"
}

# "name=version ..." of the source packages as the private lists know them.
web_source_versions() {
  local p
  for p in "${web_source_packages[@]}"; do
    echo "$p=$(web_apt showsrc "$p" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)"
  done
}

web_build_libraries() {
  local prefix=$1 work=$2
  local jobs=${WEB_JOBS:-$(nproc)}
  rm -rf "$work" && mkdir -p "$work/src" "$prefix"
  (cd "$work/src" && web_apt source -qq "${web_source_packages[@]}" >/dev/null)
  local dir
  find_src() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }
  cm() {  # cm SOURCE_DIR BUILD_NAME cmake-options...
    local src=$1 name=$2; shift 2
    emcmake cmake -S "$src" -B "$work/build-$name" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
    cmake --build "$work/build-$name" -j "$jobs" >/dev/null
    cmake --install "$work/build-$name" >/dev/null
  }
  echo "build-web: SDL2"
  cm "$(find_src libsdl2)" sdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  echo "build-web: FreeType"
  cm "$(find_src freetype)" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  echo "build-web: SDL2_image (PNG and JPEG, built-in decoders)"
  cm "$(find_src libsdl2-image)" sdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_BACKEND_STB=ON \
    -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF \
    -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_PNG=ON
  echo "build-web: SDL2_mixer (MP3, built-in decoder)"
  cm "$(find_src libsdl2-mixer)" sdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON \
    -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_CMD=OFF
  echo "build-web: SDL2_ttf"
  cm "$(find_src libsdl2-ttf)" sdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF \
    -DSDL2TTF_HARFBUZZ=OFF -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a" \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2"
  echo "build-web: pugixml"
  cm "$(find_src pugixml)" pugixml -DPUGIXML_BUILD_TESTS=OFF
  echo "build-web: SQLite"
  dir=$(find_src sqlite3)
  # The amalgamation is made from the source tree natively (it is C source, not a program).
  (mkdir -p "$work/build-sqlite-native" && cd "$work/build-sqlite-native" &&
    "$dir/configure" >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
  mkdir -p "$work/build-sqlite"
  emcc -O2 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_THREADSAFE=0 -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$work/build-sqlite-native/sqlite3.c" -o "$work/build-sqlite/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/build-sqlite/sqlite3.o"
  cp "$work/build-sqlite-native/sqlite3.h" "$prefix/include/"
  cat > "$prefix/lib/pkgconfig/sqlite3.pc" <<EOF
prefix=$prefix
Name: SQLite
Description: SQL database engine
Version: ${dir##*-}
Libs: -L\${prefix}/lib -lsqlite3
Cflags: -I\${prefix}/include
EOF
  echo "build-web: RapidJSON (headers)"
  cp -r /usr/include/rapidjson "$prefix/include/"
  web_satellite_pkgconfig "$prefix"
}

# SDL2_image, SDL2_mixer and SDL2_ttf install no pkg-config file when built with emcc.
web_satellite_pkgconfig() {
  local prefix=$1 name libs
  for name in SDL2_image SDL2_mixer SDL2_ttf; do
    libs="-l$name"
    [ "$name" = SDL2_ttf ] && libs="$libs -lfreetype"
    cat > "$prefix/lib/pkgconfig/$name.pc" <<EOF
prefix=$prefix
Name: $name
Description: $name for SDL2, built with emcc
Version: 2
Requires: sdl2
Libs: -L\${prefix}/lib $libs
Cflags: -I\${prefix}/include/SDL2
EOF
  done
}

web_libraries() {
  local -n out=$1
  local versions key root
  root=$(web_cache_root)
  web_apt update -qq >/dev/null 2>&1 ||
    echo "build-web: the source lists could not be refreshed; the ones from before are used"
  versions="$(web_source_versions) $(emcc --version | sed -n 1p) recipe=$web_recipe_revision"
  key=$(echo "$versions" | sha256sum | cut -c1-16)
  out=$root/libs-$key
  if [ -f "$out/.complete" ]; then
    echo "build-web: libraries from the cache ($(basename "$out"))"
    return 0
  fi
  echo "build-web: building the libraries once for this machine: $(echo $versions)"
  rm -rf "$out"
  web_build_libraries "$out" "$root/work-$key"
  echo "$versions" > "$out/.versions"
  touch "$out/.complete"
  rm -rf "$root/work-$key"
}
