# Tether: `make play` to play, `make test` to run every test.
BUILD ?= build
WERROR := $(if $(CI),ON,OFF)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all setup configure build play test bench curve format-check clean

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

curve: setup build
	@JOBS=$(JOBS) sh scripts/curve.sh $(BUILD)

# Every C++ file as .clang-format has it (CI runs this after the tests).
format-check:
	@sh scripts/setup.sh clang-format
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD)

# The browser build (web/): `make web` builds $(WEB_BUILD)/ with Debian's emscripten,
# `make serve-web` serves it on 127.0.0.1, `make test-web` runs the browser tests.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080

.PHONY: web serve-web test-web

web:
	@sh scripts/web-setup.sh $(WEB_BUILD)
	@JOBS=$(JOBS) sh scripts/web-build.sh $(WEB_BUILD)

serve-web: web
	@sh scripts/web-serve.sh $(WEB_BUILD) $(WEB_PORT)

test-web: web
	@sh scripts/web-test-setup.sh $(WEB_BUILD)
	ctest --test-dir $(WEB_BUILD) -L web --output-on-failure -j $(JOBS)

# Robustness: `make check-sanitize` runs every test and an autoplay of each level under
# ASan and UBSan (build-sanitize/), `make fuzz` fuzzes the level loader, the scene built
# from each level it accepts, and the settings reader for 60 s each (build-fuzz/ and
# build-fuzz-scene/, clang), `make soak` plays 600 levels in one process and checks that
# its memory stays flat.
.PHONY: check-sanitize fuzz soak daily-check

check-sanitize: setup
	@JOBS=$(JOBS) sh scripts/check-sanitize.sh

fuzz:
	@sh scripts/setup.sh clang-14 libclang-rt-14-dev
	@sh scripts/fuzz.sh

soak: setup build
	@sh scripts/soak.sh ./$(BUILD)/tether

# `make daily-check` proves the daily track of 365 consecutive dates (DAILY_FROM=YYYYMMDD,
# DAILY_DAYS=N) as the game does before it offers one, and prints the proof's budget.
daily-check: setup build
	@JOBS=$(JOBS) sh scripts/daily-check.sh ./$(BUILD)/tether
