# The project's front door. `make play` and `make test` set up a fresh Debian machine themselves.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
PREFIX ?= /usr/local
DESTDIR ?=
SANITIZE ?=
JOBS ?= $(shell nproc)

# Warnings are errors in `make test` (and CI, which runs it); plain builds only warn.
WERROR ?= OFF
CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DCAROM_WERROR=$(WERROR)
ifneq ($(SANITIZE),)
CMAKE_FLAGS += -DCAROM_SANITIZE=$(SANITIZE)
BUILD_DIR := build-san
endif

.PHONY: all deps configure build play test bench install fuzz format clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	./$(BUILD_DIR)/carom

# Sanitized runs stop at the first report of either sanitizer (a test that goes on after one
# would pass with the fault in it) and ignore leaks inside system libraries (scripts/lsan.supp).
TEST_ENV = $(if $(SANITIZE),LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=halt_on_error=1:detect_leaks=1,)

test: WERROR = ON
test: build
	cd $(BUILD_DIR) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target carom_bench
	./$(BUILD_DIR)/carom_bench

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
