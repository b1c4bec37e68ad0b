# Set-up, build and tests. `make run` starts the workbench, `make test` runs every test.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all build test run deps clean

all: build

deps:
	@.ci/install-deps

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

run: build
	@if [ -x $(BUILD)/bin/veskor ]; then $(BUILD)/bin/veskor $(FILE); \
	else echo "The workbench is not built yet: the other programs are in $(BUILD)/bin."; fi

clean:
	rm -rf $(BUILD)
