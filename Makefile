# Tether: `make play` to play, `make test` to run every test.
BUILD ?= build
WERROR := $(if $(CI),ON,OFF)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup configure build play test bench clean

all: build

setup:
	@sh scripts/setup.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTETHER_WERROR=$(WERROR)

configure: $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

play: setup build
	./$(BUILD)/tether

test: setup build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: setup build
	./$(BUILD)/bench/tether_bench

clean:
	rm -rf $(BUILD)
