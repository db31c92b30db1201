# The two commands of the README. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
PROGRAM := $(BUILD)/program
# The virtual unit behind `make run`: a scenario name under virtualunit/scenarios/ (seeded: 256
# varied presets; default: the unit as it leaves the factory) or a scenario file's path.
SCENARIO ?= seeded
SCENARIO_FILE = $(if $(wildcard $(SCENARIO)),$(abspath $(SCENARIO)),$(CURDIR)/virtualunit/scenarios/$(SCENARIO).ini)

.PHONY: deps configure build install run test clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(PROGRAM)

run: install
	@test -f "$(SCENARIO_FILE)" || { echo "no scenario $(SCENARIO_FILE)"; exit 1; }
	@bash scripts/run-editor.sh "$(PROGRAM)" "$(BUILD)" "$(SCENARIO_FILE)"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

clean:
	rm -rf $(BUILD)
