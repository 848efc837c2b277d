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

# The README's pictures, drawn offscreen by the real windows.
.PHONY: screenshot
screenshot: all
	mkdir -p docs
	QT_QPA_PLATFORM=offscreen $(BUILD)/app/sample2d_screenshot docs
