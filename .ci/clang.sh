# Sourced by the stages: configures a clang 16 build of its own in $1 with
# the further options given. Unoptimised, which builds in less than half the
# time of -O1 (the tests are small); line tables are enough for the reports.
configure_clang() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O0 -gline-tables-only" \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -gline-tables-only" -DDT_BUILD_BENCH=OFF "$@" >/dev/null
}
