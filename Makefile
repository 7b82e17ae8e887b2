# The project's front door. `make play` and `make test` set up a fresh Debian machine themselves.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
PREFIX ?= /usr/local
SANITIZE ?=
JOBS ?= $(shell nproc)

CMAKE_FLAGS = -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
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

# Sanitized runs ignore leaks inside system libraries (scripts/lsan.supp).
TEST_ENV = $(if $(SANITIZE),LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0,)

test: build
	cd $(BUILD_DIR) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target carom_bench
	./$(BUILD_DIR)/carom_bench

install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

format:
	find src tests bench tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build build-san
