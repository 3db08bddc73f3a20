# Sourced from the clone's top folder by the scripts that compile. Compiled objects are kept per
# machine, outside the clone, so a fresh clone of the same sources (CI's) compiles only what
# changed. Paths are taken relative to the clone, so any folder hits. ccache_launchers holds the
# cmake options that compile through ccache.
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/bubble/ccache}
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1 CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
ccache_launchers=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
