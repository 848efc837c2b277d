# SPDX-License-Identifier: GPL-3.0-or-later
# The user's entry point: every target first installs what its own work needs
# (scripts/install-deps TIER), and no more.
BUILD ?= build
JOBS ?= $(shell nproc)
# The project's own builds treat warnings as errors; the main build (not the sanitizer and fuzz
# builds, which bring their own flags) is hardened as Debian's packages are.
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSAMPLE2D_WERROR=ON

# The main build. Its tests and benchmarks need more than Qt: a new build folder that make run
# configures leaves them out, until a target that needs them turns them on.
CONFIGURE = cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DSAMPLE2D_HARDENING=ON
WITH_TESTS = -DBUILD_TESTING=ON -DSAMPLE2D_BENCHMARKS=ON
WITHOUT_NEW_TESTS = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF)

.PHONY: all run test bench

# The program, the tests and the benchmarks.
all:
	scripts/install-deps test
	$(CONFIGURE) $(WITH_TESTS)
	cmake --build $(BUILD) -j $(JOBS)

# The program alone, built and started.
run:
	scripts/install-deps run
	$(CONFIGURE) $(WITHOUT_NEW_TESTS)
	cmake --build $(BUILD) -j $(JOBS) --target sample2d
	$(BUILD)/app/sample2d

test: all
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: all
	scripts/run-benchmarks $(BUILD)

# Every benchmark as briefly as it runs, its figures unjudged: CI's check that each still runs.
.PHONY: bench-smoke
bench-smoke: all
	scripts/run-benchmarks --smoke $(BUILD)

# The Debian package of the program, in $(BUILD)/package/, checked by lintian. Its times are the
# last commit's and its folders' modes do not follow the user's umask, so that every build of
# one commit gives the same bytes.
.PHONY: package
package: all
	rm -rf $(BUILD)/package
	cd $(BUILD) && umask 022 && SOURCE_DATE_EPOCH=$$(git log -1 --format=%ct) cpack -B package
	lintian --fail-on error,warning $(BUILD)/package/*.deb
# The window tests again where the users are: xcb on Xvfb with openbox, LANG=ru_RU.UTF-8.
.PHONY: test-desktop
test-desktop: all
	scripts/install-deps desktop
	scripts/run-desktop-tests $(BUILD)

# Every test again under ASan and UBSan, in a build of its own. The environment is needed while
# building too, because test discovery runs the test programs. The benchmarks, which no test
# runs, are left out, and the code is optimised as the sanitizers' own guides advise (-O1): the
# reports are as exact and the build takes about half the time of -O2's, the main build's.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = $(CMAKE_FLAGS) -DSAMPLE2D_SANITIZE=ON -DSAMPLE2D_BENCHMARKS=OFF \
	-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g -DNDEBUG"
SANITIZE_ENV = QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: test-sanitize
test-sanitize:
	scripts/install-deps test
	cmake -S . -B $(SANITIZE_BUILD) $(SANITIZE_FLAGS)
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS on a scratch copy of its seeds (fuzz/corpus-work/).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: fuzz
fuzz:
	scripts/install-deps fuzz
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++-14 \
		-DSAMPLE2D_SANITIZE=ON -DSAMPLE2D_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The README's pictures, drawn offscreen by the real windows in the users' Russian locale.
.PHONY: screenshot
screenshot: all
	mkdir -p docs
	QT_QPA_PLATFORM=offscreen scripts/with-russian-locale $(BUILD)/app/sample2d_screenshot docs
	pdftoppm -r 80 -png -singlefile docs/report.pdf docs/report
	rm docs/report.pdf
