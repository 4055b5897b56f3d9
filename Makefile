# Quick start: `make run` sets everything up and starts the program against
# the local development network; `make test` sets everything up and runs
# every test. `make build` only builds (the program lands in build/quenlo).
.PHONY: all deps configure build run test test-asan fuzz bench bench-peers soak deb clean windows test-windows

all: build

deps:
	@tools/install-deps.sh

build/build.ninja:
	cmake --preset default

configure: build/build.ninja

build: configure
	cmake --build --preset default

# Builds only the program and the development network it runs against.
run: deps configure
	cmake --build --preset default --target quenlo quenlo-devnet
	tools/run-dev.sh

test: deps
	@$(MAKE) --no-print-directory build
	tools/run-tests.sh

# Every tier again under ASan and UBSan, in build-asan/.
test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	tools/run-tests-asan.sh

# Each fuzz target under libFuzzer for SECONDS (default 180): make fuzz FUZZ_SECONDS=600
fuzz: deps
	tools/run-fuzz.sh $(FUZZ_SECONDS)

# The real program on loopback for SOAK_MINUTES (default 60) under steady
# chat and browser load; prints memory, CPU and loop stalls every minute.
soak: deps
	@$(MAKE) --no-print-directory build
	bench/soak/soak.sh $(SOAK_MINUTES)

bench: deps
	@$(MAKE) --no-print-directory build
	tools/run-bench.sh

# The Windows build, cross-built with MinGW-w64 and tested under Wine:
# `make windows` gives build-windows/quenlo.exe and
# dist/quenlo-windows-x86_64.zip; `make test-windows` runs its tests.
windows:
	@tools/windows/build.sh

test-windows: windows
	@tools/windows/run-tests.sh

# The Debian package (build/quenlo_*.deb): `apt install ./build/quenlo_*.deb`.
deb: deps
	@$(MAKE) --no-print-directory build
	cd build && cpack -G DEB

# The browser beside QStat and the chat view beside HexChat, on the same
# loopback servers (installs QStat and HexChat from Debian when missing).
bench-peers: deps
	@$(MAKE) --no-print-directory build
	bench/browser/bench-peers.sh

clean:
	rm -rf build build-asan build-fuzz build-windows dist
