# Entry points: `make run` builds and runs the sample, `make test` builds and runs every test.
JOBS      ?= $(shell nproc)
BUILD     ?= build
ASAN      ?= build-asan
FUZZBUILD ?= build-fuzz
FUZZ_SECONDS ?= 600
PREFIX    ?= /usr/local
CMAKE_FLAGS = -G Ninja -DVX_WERROR=ON

.PHONY: all deps build run test unit asan fuzz fuzz-build fuzz-explore bench clean install register

all: build

deps:
	@bash scripts/deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/vx examples/hello.prg -R

unit: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan: deps
	@cmake -S . -B $(ASAN) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=Debug -DVX_SANITIZE=ON -DVX_BENCH=OFF >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZBUILD) $(CMAKE_FLAGS) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVX_FUZZ=ON -DVX_TESTS=OFF -DVX_BENCH=OFF -DVX_SANITIZE=ON >/dev/null
	@cmake --build $(FUZZBUILD) -j $(JOBS)

# The gate: a fixed seed and number of inputs, so a run can be repeated.
fuzz: fuzz-build
	@bash scripts/fuzz.sh $(FUZZBUILD)/fuzz

# Looking for new faults: fresh seeds for FUZZ_SECONDS per target.
fuzz-explore: fuzz-build
	@bash scripts/fuzz.sh $(FUZZBUILD)/fuzz $(FUZZ_SECONDS)

test: unit asan fuzz

# Installs under PREFIX and registers the installed component for the
# current user (not when staging into DESTDIR).
install: build
	@DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)
	@if [ -z "$(DESTDIR)" ]; then cd $(BUILD) && $(abspath $(PREFIX))/bin/tarrow-regsvr $(abspath $(PREFIX))/lib/libtarrow.so; fi

# Registers the build tree's component for the current user.
register: build
	@cd $(BUILD) && bin/tarrow-regsvr $(abspath $(BUILD))/lib/libtarrow.so

bench: build
	@bash bench/run.sh $(BUILD)/bench

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZBUILD)
