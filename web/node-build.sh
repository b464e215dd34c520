# Configures the Emscripten build of the programs run under node (build-emcc-node/), with the
# web build's flags. Sourced with $root and $work set.
source "$root/web/flags.sh"
node_link_flags=(-sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
                 $web_link_flags)
emcmake cmake -S "$root" -B "$work" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_FLAGS_RELEASE="$web_opt_flags" -DCMAKE_C_FLAGS_RELEASE="$web_opt_flags" \
  -DNEST_WEB_SIZE_FLAGS="$web_size_flags" -DNEST_WEB_FAST_SOURCES="$web_fast_sources" -DNEST_WEB_FAST_FLAGS="$web_fast_flags" \
  -DCMAKE_CXX_FLAGS="$web_cxx_flags" -DCMAKE_EXE_LINKER_FLAGS="${node_link_flags[*]}" \
  -DNEST_STB_INCLUDE="$work/include/stb" -DNEST_WASM_NODE=ON >/dev/null
