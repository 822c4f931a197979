# Entry points. `make test` works on a fresh Debian 12 machine.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G Ninja
# ccache, when the machine has it, lets worktrees and rebuilds share objects.
ifneq ($(shell command -v ccache 2>/dev/null),)
CMAKE_GEN += -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
export CCACHE_BASEDIR := $(abspath $(CURDIR)/..)
export CCACHE_NOHASHDIR := 1
endif
FUZZ_SECONDS ?= 60
# The core alone (no application, no tests), built with clang for the fuzz
# targets. `make test` configures it too, so a change that breaks this
# variant fails there and not first in `make fuzz`.
CONFIGURE_FUZZ = cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZW_FUZZ=ON \
  -DZW_TESTS=OFF -DZW_BENCH=OFF -DZW_APP=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
# Large enough for the deep and long seeds of the corpora (hostile replies and
# files run to megabytes).
FUZZ_MAX_LEN ?= 2097152

.PHONY: deps test asan tsan bench fuzz testnet run screenshots release install package clean

deps:
	@bash scripts/install-deps

test: deps
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZW_BENCH=OFF
	$(CONFIGURE_FUZZ) --log-level=WARNING
	cmake --build build -j $(JOBS)
	cd build && ctest --output-on-failure -j $(JOBS)

asan: deps
	cmake -S . -B build-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZW_BENCH=OFF \
	  -DZW_SANITIZE=address,undefined
	cmake --build build-asan -j $(JOBS)
	cd build-asan && UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# The browser engine's program is left out of the thread sanitizer's run:
# the engine is a whole browser built without the sanitizer, and once it has
# started its helper processes and threads the sanitizer's own record of
# which locks are held no longer holds (our plain locks then read as locked
# twice). It runs in `make test` and `make asan`.
tsan: deps
	cmake -S . -B build-tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZW_BENCH=OFF \
	  -DZW_SANITIZE=thread
	cmake --build build-tsan -j $(JOBS)
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS) -E '^test_app_web_engine'

bench: deps
	cmake -S . -B build-bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DZW_TESTS=OFF
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && "$$b" || exit 1; done

fuzz: deps
	$(CONFIGURE_FUZZ)
	cmake --build build-fuzz -j $(JOBS)
	@for f in build-fuzz/fuzz/fuzz_*; do \
	  [ -x "$$f" ] || continue; \
	  name=$$(basename $$f); corpus=fuzz/corpus/$${name#fuzz_}; mkdir -p build-fuzz/corpus/$$name; \
	  echo "== $$name"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -max_len=$(FUZZ_MAX_LEN) -print_final_stats=1 \
	    build-fuzz/corpus/$$name \
	    $$( [ -d $$corpus ] && echo $$corpus ) || exit 1; \
	done

# The local test network on one port, until Ctrl-C (TESTNET_PORT= to choose
# it), with the demo wallets' data. It writes the wallet's configuration
# folder, build/testnet/xdg/zorwallet (origins.json and the server lists,
# which take the place of the installed ones), and stores the two demo
# wallets in build/testnet/data; any wallet, the installed package too,
# started with XDG_CONFIG_HOME=$(CURDIR)/build/testnet/xdg,
# ZW_DATA_DIR=$(CURDIR)/build/testnet/data and
# XDG_DOCUMENTS_DIR=$(CURDIR)/build/testnet/documents runs on it (README).
# NEW_USER=1: no demo keystores, and a folder of its own,
# build/testnet/new-user, emptied each time, so that nothing the demo run
# set (a lock PIN, hidden notices) reaches a first start.
TESTNET_PORT ?= 8600
ifeq ($(NEW_USER),1)
TESTNET_DIR := build/testnet/new-user
TESTNET_WALLETS := --demo
else
TESTNET_DIR := build/testnet
TESTNET_WALLETS := --demo-wallets build/testnet/data
endif
testnet: deps
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZW_BENCH=OFF
	cmake --build build -j $(JOBS) --target zw_testnet_server
	$(if $(filter 1,$(NEW_USER)),rm -rf $(TESTNET_DIR))
	build/tools/testnet/zw_testnet --port $(TESTNET_PORT) --dir $(TESTNET_DIR) $(TESTNET_WALLETS)

# The wallet against the local test network with two demo wallets (scripts/run).
run: deps
	@CMAKE_ARGS="$(CMAKE_GEN)" JOBS=$(JOBS) bash scripts/run

# docs/screenshots/*.png, light and dark, English and Korean (scripts/screenshots).
screenshots: deps
	@CMAKE_ARGS="$(CMAKE_GEN)" JOBS=$(JOBS) bash scripts/screenshots

# The program as a person uses it every day: a Release build installed under
# PREFIX (this user's ~/.local by default; /usr/local or /usr when chosen,
# as root), with its assets, its desktop entry and icon and its manual page;
# for the user's own prefix it also becomes the opener of "zorvane:" links.
PREFIX ?= $(HOME)/.local
RELEASE_BUILD := build-release
release: deps
	cmake -S . -B $(RELEASE_BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DZW_TESTS=OFF -DZW_BENCH=OFF
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target zorwallet

install: release
	cmake --install $(RELEASE_BUILD) --prefix "$(PREFIX)"
	bash scripts/register-link-opener "$(PREFIX)"

# A Debian package of the same build (build-release/zorwallet_*.deb), which
# `apt install ./zorwallet_*.deb` installs with the packages it needs.
package: release
	cd $(RELEASE_BUILD) && cpack -G DEB

clean:
	rm -rf build build-asan build-tsan build-bench build-fuzz build-speed $(RELEASE_BUILD)
