# Thin driver around CMake: `make run` and `make test` are all a new user needs.
BUILD     ?= build
SAN_BUILD ?= build-sanitize
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
JOBS      ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
# WERROR=1 turns compiler warnings into errors (as CI builds), WERROR=0 back
# off; without it the build directory keeps what it had.
WERROR    ?=
WERROR_FLAG = $(if $(WERROR),-DSYMDIAG_WERROR=$(if $(filter 1 ON on yes,$(WERROR)),ON,OFF))

.PHONY: all deps build run test sanitize bench fuzz format format-check tidy package clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	$(if $(WERROR_FLAG),cmake -S . -B $(BUILD) $(WERROR_FLAG) >/dev/null)
	cmake --build $(BUILD) -j $(JOBS)

# Opens the file menu on the bundled sample light curves.
run: build
	cd examples && ../$(BUILD)/bin/symdiag

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DSYMDIAG_SANITIZE=ON -DSYMDIAG_WITH_SDL=OFF \
		$(WERROR_FLAG)
	cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		ctest --output-on-failure -j $(JOBS)

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DSYMDIAG_BENCH=ON -DSYMDIAG_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@bench/run.sh $(BENCH_BUILD) --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DSYMDIAG_FUZZ=ON -DSYMDIAG_TESTS=OFF -DSYMDIAG_WITH_SDL=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@set -e; mkdir -p $(FUZZ_BUILD)/artifacts; for f in $(FUZZ_BUILD)/bin/fuzz_*; do \
		name=$$(basename $$f); corpus=$(FUZZ_BUILD)/corpus/$$name; mkdir -p $$corpus; \
		echo "== $$name for $(FUZZ_SECONDS) s"; \
		$$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
			-artifact_prefix=$(FUZZ_BUILD)/artifacts/$$name- $$corpus fuzz/seeds/$$name; \
	done

# A Debian package of the programs, the README and the examples.
package: build
	cd $(BUILD) && cpack -G DEB

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails when a tracked source is not as `make format` leaves it.
format-check:
	clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

# The checks of .clang-tidy over the program's sources, $(JOBS) at a time.
# The compiler's own warnings are the build's business (and the flags are
# g++'s, whose -Wconversion means less than clang's): -Wno-error here.
tidy: build
	git ls-files 'src/*.cpp' 'apps/*.cpp' | \
		xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD) --quiet --extra-arg=-Wno-error

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
