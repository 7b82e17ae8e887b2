# The project's front door. `make play` and `make test` set up a fresh Debian machine themselves.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
PREFIX ?= /usr/local
DESTDIR ?=
SANITIZE ?=
JOBS ?= $(shell nproc)

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
ifneq ($(SANITIZE),)
CMAKE_FLAGS += -DCAROM_SANITIZE=$(SANITIZE)
BUILD_DIR := build-san
endif

.PHONY: all deps configure build play test bench bench-desktop install fuzz format clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./$(BUILD_DIR)/carom

# Sanitized runs ignore leaks inside system libraries (scripts/lsan.supp).
TEST_ENV = $(if $(SANITIZE),LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0,)

test: build
	cd $(BUILD_DIR) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target carom_bench
	./$(BUILD_DIR)/carom_bench

# Windowed figures against Debian's neverputt and neverball (installed separately), on a private
# Xvfb: time to first window, private memory in the menu, CPU idling in the menu and in play.
bench-desktop: build
	bash bench/desktop_peers.sh ./$(BUILD_DIR)/carom

install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# libFuzzer targets for every parser (CSV tables, prefabs, touch scripts), seeded from data/.
FUZZ_SECONDS ?= 30
fuzz: deps
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DCAROM_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target carom_fuzz_Csv carom_fuzz_Prefab carom_fuzz_Script
	mkdir -p build-fuzz/corpus/csv build-fuzz/corpus/prefab build-fuzz/corpus/script
	cp data/Config/*.csv build-fuzz/corpus/csv/
	cp data/Prefabs/Level/*.json data/Prefabs/Props/*.json build-fuzz/corpus/prefab/
	for f in data/Solutions/*.json; do python3 -c "import json,sys; print(json.dumps(json.load(open(sys.argv[1]))['shots'][0]))" $$f > build-fuzz/corpus/script/$$(basename $$f); done
	./build-fuzz/carom_fuzz_Csv -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus/csv
	./build-fuzz/carom_fuzz_Prefab -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus/prefab
	./build-fuzz/carom_fuzz_Script -max_total_time=$(FUZZ_SECONDS) build-fuzz/corpus/script

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-san
