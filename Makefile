# make run    installs what is missing, builds, starts QUORBIAN (make run ARGS='job.cmd /I')
# make test   installs what is missing, builds, runs every test (also under ASan and UBSan, and optimised)
# make bench  optimised build and the benchmarks
# make install PREFIX=/usr/local     the programs, the manual pages, and the manual
#                                    with the examples in PREFIX/share/doc/quorbian
# make uninstall PREFIX=/usr/local   removes them
# make fuzz   runs every libFuzzer target for FUZZ_SECONDS each (default 60):
#             make fuzz-graph-file, make fuzz-commands, make fuzz-data-file

PACKAGES := g++ cmake make pkg-config googletest libgtest-dev libgmock-dev \
            libbenchmark-dev libncurses-dev libpng-dev libsdl2-dev libchafa-dev tmux ccache \
            xvfb xdotool imagemagick python3 man-db groff-base mandoc
BUILD    := build
ASAN     := build-asan
RELEASE  := build-release
BENCHDIR := build-bench
FUZZDIR  := build-fuzz
FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_SECONDS ?= 60
JOBS     ?= $(shell nproc)
PREFIX   ?= /usr/local
ARGS     ?=

.PHONY: all deps build run test unit-test asan release-test bench fuzz fuzz-graph-file fuzz-commands fuzz-data-file install uninstall clean

all: build

deps:
	@tools/install-deps.sh $(PACKAGES)

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOR_WERROR=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/quorbian $(ARGS)

unit-test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

$(ASAN)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DQUOR_SANITIZE=ON -DQUOR_WERROR=ON

asan: deps $(ASAN)/CMakeCache.txt
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

$(RELEASE)/CMakeCache.txt: | deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DQUOR_WERROR=ON

release-test: deps $(RELEASE)/CMakeCache.txt
	cmake --build $(RELEASE) -j $(JOBS)
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)

test: unit-test asan release-test

$(BENCHDIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BENCHDIR) -DCMAKE_BUILD_TYPE=Release -DQUOR_BENCH=ON -DQUOR_TESTS=OFF

bench: deps $(BENCHDIR)/CMakeCache.txt
	cmake --build $(BENCHDIR) -j $(JOBS)
	tools/run-benchmarks.sh $(BENCHDIR)

$(FUZZDIR)/CMakeCache.txt:
	@tools/install-deps.sh $(PACKAGES) $(FUZZ_PACKAGES)
	CC=clang CXX=clang++ cmake -S . -B $(FUZZDIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUOR_FUZZ=ON -DQUOR_TESTS=OFF

# New inputs go to $(FUZZDIR)/corpus; the seeds in the repository stay as they
# are. Inputs that fail are kept in $(FUZZDIR)/artifacts.
FUZZ_FLAGS = -max_total_time=$(FUZZ_SECONDS) -timeout=10 -artifact_prefix=$(CURDIR)/$(FUZZDIR)/artifacts/

fuzz: fuzz-graph-file fuzz-commands fuzz-data-file

fuzz-graph-file: $(FUZZDIR)/CMakeCache.txt
	@tools/install-deps.sh $(PACKAGES) $(FUZZ_PACKAGES)
	cmake --build $(FUZZDIR) -j $(JOBS) --target graph_file_fuzz
	mkdir -p $(FUZZDIR)/corpus/graph_file $(FUZZDIR)/artifacts
	$(FUZZDIR)/fuzz/graph_file_fuzz $(FUZZ_FLAGS) -max_len=16384 \
	  -dict=graphfile/fuzz/graph_file.dict $(FUZZDIR)/corpus/graph_file \
	  graphfile/examples graphfile/fuzz/corpus

# The command interpreter: seeds and data files from the end-to-end cases.
fuzz-commands: $(FUZZDIR)/CMakeCache.txt
	@tools/install-deps.sh $(PACKAGES) $(FUZZ_PACKAGES)
	cmake --build $(FUZZDIR) -j $(JOBS) --target command_fuzz
	tools/fuzz-seeds.sh tests/e2e $(FUZZDIR)/seeds/commands $(FUZZDIR)/fixtures
	mkdir -p $(FUZZDIR)/corpus/commands $(FUZZDIR)/artifacts
	QUOR_FUZZ_FIXTURES=$(FUZZDIR)/fixtures $(FUZZDIR)/fuzz/command_fuzz $(FUZZ_FLAGS) -max_len=8192 \
	  -dict=shell/fuzz/commands.dict $(FUZZDIR)/corpus/commands \
	  $(FUZZDIR)/seeds/commands shell/fuzz/corpus

# The data file loader: seeds are the data files of the end-to-end cases.
fuzz-data-file: $(FUZZDIR)/CMakeCache.txt
	@tools/install-deps.sh $(PACKAGES) $(FUZZ_PACKAGES)
	cmake --build $(FUZZDIR) -j $(JOBS) --target data_file_fuzz
	tools/fuzz-seeds.sh tests/e2e $(FUZZDIR)/seeds/commands $(FUZZDIR)/fixtures
	mkdir -p $(FUZZDIR)/corpus/data_file $(FUZZDIR)/artifacts
	$(FUZZDIR)/fuzz/data_file_fuzz $(FUZZ_FLAGS) -max_len=16384 \
	  -dict=shell/fuzz/data_file.dict $(FUZZDIR)/corpus/data_file $(FUZZDIR)/fixtures

# The install rules are in apps/CMakeLists.txt; DESTDIR is honoured.
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	tools/uninstall.sh $(DESTDIR)$(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN) $(RELEASE) $(BENCHDIR) $(FUZZDIR)
