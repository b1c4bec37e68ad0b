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
	@if [ -n "$(FILE)" ]; then exec $(BUILD)/bin/veskor "$(FILE)"; \
	else [ -f $(BUILD)/hello.c ] || cp examples/hello.c $(BUILD)/hello.c; exec $(BUILD)/bin/veskor $(BUILD)/hello.c; fi

clean:
	rm -rf $(BUILD)
