# Set-up, build, play and test. Every target installs what is missing first.
BUILD     ?= build
ASAN      ?= build-asan
JOBS      ?= $(shell nproc)
CMAKE_GEN ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps build play test test-native test-asan test-web web serve bench clean

deps:
	@scripts/install-deps.sh build

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_GEN) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/nestmum2

test: 
	@scripts/install-deps.sh test
	@$(MAKE) --no-print-directory test-native test-asan test-web

test-native: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DNEST_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS) -LE nosan

test-web:
	@if [ -f web/tests/run.sh ]; then bash web/tests/run.sh; else echo "no browser tests yet"; fi

web:
	@scripts/install-deps.sh web
	@if [ -f web/build.sh ]; then bash web/build.sh; else echo "web build not available yet"; exit 1; fi

serve: web
	python3 -m http.server --directory build-web --bind 127.0.0.1 8000

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN) build-web
