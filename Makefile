# make run    installs what is missing, builds, starts QUORBIAN (make run ARGS='/I demo.cmd')
# make test   installs what is missing, builds, runs every test (also under ASan and UBSan)
# make bench  optimised build and the benchmarks
# make install PREFIX=/usr/local

PACKAGES := g++ cmake make pkg-config googletest libgtest-dev libgmock-dev \
            libbenchmark-dev libncurses-dev libpng-dev tmux
BUILD    := build
ASAN     := build-asan
BENCHDIR := build-bench
JOBS     ?= $(shell nproc)
PREFIX   ?= /usr/local
ARGS     ?=

.PHONY: all deps build run test unit-test asan bench install clean

all: build

deps:
	@tools/install-deps.sh $(PACKAGES)

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/quorbian $(ARGS)

unit-test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DQUOR_SANITIZE=ON

asan: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

test: unit-test asan

$(BENCHDIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BENCHDIR) -DCMAKE_BUILD_TYPE=Release -DQUOR_BENCH=ON -DQUOR_TESTS=OFF

bench: deps $(BENCHDIR)/CMakeCache.txt
	cmake --build $(BENCHDIR) -j $(JOBS)
	tools/run-benchmarks.sh $(BENCHDIR)

install: build
	install -d $(DESTDIR)$(PREFIX)/bin
	install -m 755 $(BUILD)/bin/quorbian $(DESTDIR)$(PREFIX)/bin/
	[ ! -x $(BUILD)/bin/quorplot ] || install -m 755 $(BUILD)/bin/quorplot $(DESTDIR)$(PREFIX)/bin/

clean:
	rm -rf $(BUILD) $(ASAN) $(BENCHDIR)
