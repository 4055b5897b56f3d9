# Quick start: `make run` sets everything up and starts the program against
# the local development network; `make test` sets everything up and runs
# every test. `make build` only builds (the program lands in build/quenlo).
.PHONY: all deps configure build run test bench bench-peers clean

all: build

deps:
	@tools/install-deps.sh

build/build.ninja:
	cmake --preset default

configure: build/build.ninja

build: configure
	cmake --build --preset default

run: deps
	@$(MAKE) --no-print-directory build
	tools/run-dev.sh

test: deps
	@$(MAKE) --no-print-directory build
	tools/run-tests.sh

bench: deps
	@$(MAKE) --no-print-directory build
	tools/run-bench.sh

# The browser beside QStat on the same loopback servers (installs QStat and
# HexChat from Debian when missing).
bench-peers: deps
	@$(MAKE) --no-print-directory build
	bench/browser/bench-peers.sh

clean:
	rm -rf build
