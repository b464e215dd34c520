# Set-up, build, play and test. Every target installs what is missing first.
BUILD     ?= build
ASAN      ?= build-asan
FUZZ      ?= build-fuzz
FUZZ_SECONDS ?= 120
FUZZ_HARNESSES ?= save_record settings script library_pack sounds_pack atlas_page command_line
MONKEY_TICKS ?= 100000
MONKEY_SEEDS ?= 1 2 3 4 5 6 7 8 9 10
JOBS      ?= $(shell nproc)
CMAKE_GEN ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The sanitizer build uses clang, whose UBSan also checks float-to-int conversions. -O1, as
# the sanitizers advise: at -O0 clang's instrumented suite took half as long again as GCC's.
ASAN_GEN  ?= -DCMAKE_BUILD_TYPE=Debug -DNEST_SANITIZE=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
             "-DCMAKE_C_FLAGS_DEBUG=-g -O1" "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1"
PREFIX    ?= /usr/local

.PHONY: deps build play install install-only uninstall test test-native test-asan test-web web serve bench bench-web fuzz monkey clean

deps:
	@scripts/install-deps.sh build

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/nestmum2

# The program, its asset pack, menu entry, icons and description under PREFIX (staged
# under DESTDIR when set); the list of what went where is kept for uninstall.
install: build install-only

install-only:
	@cmake --install $(BUILD) --prefix $(PREFIX)
	@cp $(BUILD)/install_manifest.txt $(BUILD)/installed-files.txt 2>/dev/null || true
	@command -v gtk-update-icon-cache >/dev/null 2>&1 && [ -z "$(DESTDIR)" ] && \
	  gtk-update-icon-cache -q -t $(PREFIX)/share/icons/hicolor 2>/dev/null || true

uninstall:
	@[ -f $(BUILD)/installed-files.txt ] || { echo "nothing was installed from $(BUILD)" >&2; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do rm -f "$(DESTDIR)$$f"; done < $(BUILD)/installed-files.txt
	@rm -f $(BUILD)/installed-files.txt

test: 
	@scripts/install-deps.sh test
	@$(MAKE) --no-print-directory test-native test-asan test-web

test-native: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	@scripts/install-deps.sh asan
	@cmake -S . -B $(ASAN) $(ASAN_GEN) >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) -LE nosan

test-web:
	@scripts/install-deps.sh web
	@bash web/tests/run.sh

web:
	@scripts/install-deps.sh web
	@bash web/build.sh

serve: web
	node web/serve.mjs $(or $(PORT),8000) build-web

# Every benchmark program, then the drawing benchmark, native and WebAssembly
# (build/bench/summary.json).
bench: build
	@scripts/install-deps.sh bench
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target nest_render_bench
	@for s in bench/*.cpp; do "$(BUILD)/bench/$$(basename "$$s" .cpp)" || exit 1; done
	@bash bench/render/run.sh $(BUILD)

bench-web:
	@scripts/install-deps.sh web
	@bash bench/web/run.sh

# libFuzzer harnesses over the loaders (clang, ASan + UBSan), FUZZ_SECONDS each.
fuzz:
	@scripts/install-deps.sh fuzz
	@cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DNEST_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzz_all
	@FUZZ_HARNESSES="$(FUZZ_HARNESSES)" scripts/run-fuzz.sh $(FUZZ) $(FUZZ_SECONDS)

# The seeded monkey under ASan + UBSan: MONKEY_TICKS ticks for each of MONKEY_SEEDS.
monkey:
	@scripts/install-deps.sh asan
	@cmake -S . -B $(ASAN) $(ASAN_GEN) >/dev/null
	@cmake --build $(ASAN) -j $(JOBS) --target nest_monkey
	@scripts/run-monkey.sh $(ASAN) $(MONKEY_TICKS) $(MONKEY_SEEDS)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) build-web build-emcc
