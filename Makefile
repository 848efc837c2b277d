# SPDX-License-Identifier: GPL-3.0-or-later
# The user's entry point: every target installs what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: all deps configure run test bench

all: configure
	cmake --build $(BUILD) -j $(JOBS)

deps:
	scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

run: all
	$(BUILD)/app/sample2d

test: all
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: all
	scripts/run-benchmarks $(BUILD)

# The Debian package of the program, in $(BUILD)/package/, checked by lintian.
.PHONY: package
package: all
	rm -rf $(BUILD)/package
	cd $(BUILD) && cpack -B package
	lintian --fail-on error,warning $(BUILD)/package/*.deb
# The window tests again where the users are: xcb on Xvfb with openbox, LANG=ru_RU.UTF-8.
.PHONY: test-desktop
test-desktop: all
	scripts/run-desktop-tests $(BUILD)

# Every test again under ASan and UBSan, in a build of its own. The environment is needed while
# building too, because test discovery runs the test programs.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_ENV = QT_QPA_PLATFORM=offscreen \
	ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: test-sanitize
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) $(CMAKE_FLAGS) -DSAMPLE2D_SANITIZE=ON
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS on a scratch copy of its seeds (fuzz/corpus-work/).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: fuzz
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++-14 \
		-DSAMPLE2D_SANITIZE=ON -DSAMPLE2D_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The README's pictures, drawn offscreen by the real windows in the users' Russian locale.
.PHONY: screenshot
screenshot: all
	mkdir -p docs
	QT_QPA_PLATFORM=offscreen scripts/with-russian-locale $(BUILD)/app/sample2d_screenshot docs
