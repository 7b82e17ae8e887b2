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

# Sanitized runs stop at the first report of either sanitizer (a test that goes on after one
# would pass with the fault in it) and ignore leaks inside system libraries (scripts/lsan.supp).
# intercept_tls_get_addr=0: a library loaded at run time with dynamic TLS and unloaded before
# exit (drivers and back-ends that the GL and audio stacks dlopen) leaves a stale range in the
# main thread's TLS table, which crashed LeakSanitizer's scan at exit now and then ("Tracer caught
# signal 11", "DTLS ... at 0x3f99-...", a windowed game's exit status 1); the leak check still runs.
TEST_ENV = $(if $(SANITIZE),LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:intercept_tls_get_addr=0,)

test: WERROR = ON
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

# libFuzzer targets for every parser (fuzz/FuzzTargets.h), FUZZ_SECONDS each. Each runs on a
# copy of its committed corpus (fuzz/corpus/NAME); what a run finds is kept in
# build-fuzz/findings/NAME — copy a finding into fuzz/corpus/NAME once it is mended, and the
# test suite replays it from then on. Clang with libFuzzer (Debian's clang package) is needed.
FUZZ_SECONDS ?= 30
FUZZ_TARGETS = Csv Script Solution Prefab Level Prefs Material Mesh Layers Audio Png
fuzz:
	@bash scripts/install-deps.sh runtime build fuzz
	@cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DCAROM_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(addprefix carom_fuzz_,$(FUZZ_TARGETS))
	@set -e; for t in $(FUZZ_TARGETS); do \
	  rm -rf build-fuzz/work/$$t; mkdir -p build-fuzz/work/$$t build-fuzz/findings/$$t; \
	  cp fuzz/corpus/$$t/* build-fuzz/work/$$t/; \
	  echo "fuzz: $$t ($(FUZZ_SECONDS) s)"; \
	  ./build-fuzz/carom_fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -timeout=10 -rss_limit_mb=4096 \
	    -artifact_prefix=build-fuzz/findings/$$t/ -print_final_stats=1 build-fuzz/work/$$t 2>build-fuzz/$$t.log \
	    || { tail -40 build-fuzz/$$t.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units|stat::new_units_added" build-fuzz/$$t.log | tr '\n' ' '; echo; \
	done

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-san
