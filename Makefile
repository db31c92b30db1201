# The two commands of the README. Both install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
PROGRAM := $(BUILD)/program
SCENARIO ?= $(CURDIR)/virtualunit/scenarios/default.ini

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
	@bash scripts/run-editor.sh "$(PROGRAM)" "$(BUILD)" "$(SCENARIO)"

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

clean:
	rm -rf $(BUILD)
