# Front door over CMake. `make` builds everything, `make test` runs every test,
# `make run` starts the program. Each installs the Debian packages it needs first.

SHELL := /bin/bash
.DEFAULT_GOAL := all

BUILD := build
WINE_SESSION := tests/wine/session.sh $(BUILD)/wine-prefix

NATIVE_PACKAGES := cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev time
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev llvm-14
FUZZ_SECONDS ?= 60
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 \
	xvfb xauth xdotool xclip imagemagick zip
RELEASE_PACKAGES := help2man dpkg-dev fakeroot man-db devscripts

# The version lives in project() in CMakeLists.txt.
VERSION := $(shell sed -n "s/^project.Vandrel VERSION \([0-9.]*\).*/\1/p" CMakeLists.txt)
DIST_ZIP := $(BUILD)/dist/Vandrel-$(VERSION)-win64.zip
DIST_DEB := $(BUILD)/dist/vandrel-cli_$(VERSION)_amd64.deb

.PHONY: all native asan windows run test test-native test-asan test-windows deps clean \
	fuzz fuzz-build test-fuzz deps-fuzz \
	dist deps-release test-release bench

all: native windows

# Installs whichever of the packages are missing (as root, or through sudo).
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null \
		| grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		sudo=$$([ "$$(id -u)" = 0 ] || echo sudo); \
		$$sudo apt-get update -q && \
		DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q --no-install-recommends $$missing; \
	fi
endef

deps-native:
	$(call install_missing,$(NATIVE_PACKAGES))

deps-windows:
	$(call install_missing,$(WINDOWS_PACKAGES))

deps-fuzz:
	$(call install_missing,$(FUZZ_PACKAGES))

deps-release:
	$(call install_missing,$(RELEASE_PACKAGES))

deps: deps-native deps-fuzz deps-windows deps-release

native: deps-native
	cmake --preset native
	cmake --build --preset native

asan: deps-native
	cmake --preset asan
	cmake --build --preset asan

fuzz-build: deps-native deps-fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz

# Each libFuzzer target for FUZZ_SECONDS seconds; fails on any finding.
fuzz: fuzz-build
	tests/fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

windows: deps-windows
	cmake --preset windows
	cmake --build --preset windows

# Starts Vandrel.exe on your display, in a Wine prefix of its own under build/.
run: windows
	@if [ -z "$$DISPLAY" ]; then \
		echo "make run: there is no display to show Vandrel on (DISPLAY is not set)."; \
		echo "Try the command line instead: make native && build/native/bin/vandrel-cli examples/players.txt"; \
		exit 1; \
	fi
	WINEPREFIX=$(CURDIR)/$(BUILD)/wine-user WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
		wine $(BUILD)/windows/bin/Vandrel.exe

# The release packages, made by CPack (cmake/Packaging.cmake): the Windows zip and the
# command line's Debian package. Under fakeroot, so that the zip records the same owner
# whoever builds it.
dist: native windows deps-release
	mkdir -p $(BUILD)/dist
	cd $(BUILD)/windows && fakeroot cpack
	cd $(BUILD)/native && fakeroot cpack
	cp $(BUILD)/windows/$(notdir $(DIST_ZIP)) $(BUILD)/native/$(notdir $(DIST_DEB)) $(BUILD)/dist/
	@cd $(BUILD)/dist && sha256sum $(notdir $(DIST_ZIP) $(DIST_DEB))

bench: native windows
	bench/cli_vs_sort.sh
	bench/cli_memory.sh
	$(BUILD)/native/bin/vandrel_bench
	$(WINE_SESSION) bench/windows/run.sh

test-native: native
	ctest --preset native

test-asan: asan
	ctest --preset asan

test-fuzz: fuzz-build
	ctest --preset fuzz

test-windows: windows
	$(WINE_SESSION) ctest --preset windows

# The packages' contents, the .deb installed (as root), and a second build of the
# packages in a tree of its own giving the same bytes.
test-release: dist
	tests/release/check_packages.sh $(VERSION) $(DIST_ZIP) $(DIST_DEB) $(BUILD)/windows
	tests/release/reproducible.sh $(BUILD)/repro $(BUILD)/windows/bin/Vandrel.exe $(DIST_ZIP) $(DIST_DEB)

test: test-native test-asan test-fuzz test-windows test-release

clean:
	rm -rf $(BUILD)
