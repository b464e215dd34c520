# The compiler flags of the web build, shared by web/build.sh and the programs run under node
# (the WebAssembly benchmark and tests), so that they measure and test what is shipped.
# Sourced with $work set to the Emscripten build folder.
# The level of the link and of the programs run under node beside the module.
web_opt_flags="-O2 -DNDEBUG"
# The module's own code is compiled for size. The module and its script as served: 310 KB gzip
# all at -O2; 275 KB at -Oz, to which emcc adds -fno-inline-functions, leaving every small
# accessor a call; 257 KB with that taken back. The drawing and the page and sound decoders
# keep full speed (web_fast_flags on web_fast_sources: 22 KB of it), which the drawing
# benchmark's wasm/native ratio watches.
web_size_flags="-Oz -finline-functions"
# Bulk memory makes a memcpy of the fast sources one instruction that the engine runs as its
# own native copy: an opaque row of art is copied as fast as natively, nearly twice as fast as
# in vector registers. Every browser with WebAssembly SIMD has it. Not on the other sources:
# this emscripten then keeps thread-local variables as such, which need shared memory.
web_fast_flags="-O2 -finline-functions -mbulk-memory"
web_fast_sources="src/runtime/Compositor.cpp;src/runtime/AtlasPages.cpp;src/values/ImageCodec.cpp;src/runtime/SoundBank.cpp"
# The pixel paths' SSE2 forms become WebAssembly SIMD: the same numbers, four pixels a step.
# Saturating float-to-int conversions and sign extension, which every engine with SIMD has:
# without them each conversion of a coordinate or an opacity is a range check and a branch
# around a trapping one. A smaller module; the drawing's times stay within this machine's noise.
web_simd_flags="-msimd128 -msse2 -mnontrapping-fptoint -msign-ext"
# WebAssembly's own exceptions: a module a tenth smaller than with exceptions emulated in
# JavaScript, and faster where none is thrown. Compiling and linking must agree.
web_cxx_flags="-fwasm-exceptions $web_simd_flags -isystem $work/include"
# The allocator is the one the benchmark and the tests under node link too: a compose allocates,
# and the small one made whole frames a few hundredths slower there for 3 KB gzip less.
web_link_flags="-fwasm-exceptions -sMALLOC=dlmalloc"
# Our emscripten finds its JavaScript parser only through NODE_PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# Emscripten does not search /usr/include; the header-only libraries are reached through a
# folder of links to them.
mkdir -p "$work/include"
ln -sfn /usr/include/stb "$work/include/stb"
ln -sfn /usr/include/nlohmann "$work/include/nlohmann"
