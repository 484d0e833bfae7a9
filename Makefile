# Front door over CMake. `make deps` installs the Debian packages (and the browser tests'
# npm packages) that the build and the tests need; `make` builds everything, `make test`
# runs every test, `make run` starts the program. No other target installs anything on the
# system: a target that misses a package says which ones and stops.

SHELL := /bin/bash
.DEFAULT_GOAL := all

BUILD := build
WINE_SESSION := tests/wine/session.sh $(BUILD)/wine-prefix

NATIVE_PACKAGES := cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev time python3 \
	python3-networkx
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev llvm-14
FUZZ_SECONDS ?= 60
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 \
	xvfb xauth xdotool xclip imagemagick zip clang-tidy
RELEASE_PACKAGES := dpkg-dev fakeroot man-db devscripts lintian mandoc zip unzip appstream \
	desktop-file-utils sensible-utils
# The benchmarks' profile (bench/profile.sh).
BENCH_PACKAGES := linux-perf hyperfine

# The version lives in project() in CMakeLists.txt.
VERSION := $(shell sed -n "s/^project.Vandrel VERSION \([0-9.]*\).*/\1/p" CMakeLists.txt)
DIST_ZIP := $(BUILD)/dist/Vandrel-$(VERSION)-win64.zip
DIST_DEB := $(BUILD)/dist/vandrel-cli_$(VERSION)_amd64.deb
DIST_DESKTOP_DEB := $(BUILD)/dist/vandrel_$(VERSION)_all.deb
DIST_SOURCE := $(BUILD)/dist/vandrel-$(VERSION).tar.gz
# More cache entries for every configure step, e.g. CONFIGURE_ARGS=-DVANDREL_TESTS=OFF.
CONFIGURE_ARGS ?=

# The web page: Emscripten builds it, zopfli packs its module, esbuild bundles the page's
# modules into one script and Terser minifies the scripts (deps-web-build, all that
# `make web` needs); Debian's Chromium driven by Playwright (from npm, with its own browser download skipped) tests it,
# and poppler-utils reads the PDFs it prints (deps-web).
WEB_BUILD_PACKAGES := emscripten zopfli terser esbuild
WEB_TEST_PACKAGES := chromium poppler-utils
WEB_TESTS := tests/web
WEB_DIST_ZIP := $(BUILD)/dist/Vandrel-$(VERSION)-web.zip

.PHONY: all native asan windows run run-cli run-window test test-native test-asan test-windows \
	deps clean screenshots \
	fuzz fuzz-build test-fuzz deps-fuzz \
	web test-web deps-web deps-web-build web-dist web-screenshot bench-web \
	dist dist-source deps-release test-release bench deps-bench install install-strip

all: native windows web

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

# Stops with the list of the packages that are missing; `make deps` installs them.
define require
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null \
		| grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
		echo "Missing Debian packages:" $$missing "(make deps installs them)" >&2; exit 1; \
	fi
endef

deps-native:
	$(call install_missing,$(NATIVE_PACKAGES))

deps-windows:
	$(call install_missing,$(WINDOWS_PACKAGES))

deps-fuzz:
	$(call install_missing,$(FUZZ_PACKAGES))

deps-web-build:
	$(call install_missing,$(WEB_BUILD_PACKAGES))

# npm comes with Node.js from elsewhere, or from Debian's npm package on a bare Debian.
deps-web:
	$(call install_missing,$(WEB_TEST_PACKAGES))
	@command -v npm >/dev/null || $(MAKE) --no-print-directory deps-npm
	@[ $(WEB_TESTS)/node_modules/.package-lock.json -nt $(WEB_TESTS)/package-lock.json ] || \
		(cd $(WEB_TESTS) && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)

deps-npm:
	$(call install_missing,npm)

deps-release:
	$(call install_missing,$(RELEASE_PACKAGES))

# The benchmarks' tools; make bench installs them, make deps (what the tests need) does not.
deps-bench:
	$(call install_missing,$(BENCH_PACKAGES))

# What the browser tests need: Debian's chromium, and the npm packages of tests/web.
define require_web_tests
	$(call require,$(WEB_TEST_PACKAGES))
	@[ $(WEB_TESTS)/node_modules/.package-lock.json -nt $(WEB_TESTS)/package-lock.json ] || \
		{ echo "$(WEB_TESTS)/node_modules is missing or older than its lock file (make deps-web)" >&2; exit 1; }
endef

deps: deps-native deps-fuzz deps-windows deps-release deps-web-build deps-web

native:
	$(call require,$(NATIVE_PACKAGES))
	cmake --preset native $(CONFIGURE_ARGS)
	cmake --build --preset native

asan:
	$(call require,$(NATIVE_PACKAGES))
	cmake --preset asan $(CONFIGURE_ARGS)
	cmake --build --preset asan

fuzz-build:
	$(call require,$(NATIVE_PACKAGES) $(FUZZ_PACKAGES))
	cmake --preset fuzz $(CONFIGURE_ARGS)
	cmake --build --preset fuzz

# Each libFuzzer target for FUZZ_SECONDS seconds; fails on any finding.
fuzz: fuzz-build
	tests/fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

windows:
	$(call require,$(WINDOWS_PACKAGES))
	cmake --preset windows $(CONFIGURE_ARGS)
	cmake --build --preset windows

# build/web/page/: the page, opened straight from disk or served as static files.
web:
	$(call require,$(WEB_BUILD_PACKAGES))
	cmake --preset web $(CONFIGURE_ARGS)
	cmake --build --preset web

# Starts Vandrel.exe under Wine on your display. Without a display it still shows a draw:
# the command line's, of examples/players.txt.
run:
	@if [ -n "$$DISPLAY" ]; then $(MAKE) --no-print-directory run-window; \
	else $(MAKE) --no-print-directory run-cli; fi

run-cli:
	$(call require,$(NATIVE_PACKAGES))
	@cmake --preset native $(CONFIGURE_ARGS) >/dev/null
	@cmake --build --preset native --target vandrel-cli >/dev/null
	$(BUILD)/native/bin/vandrel-cli examples/players.txt
	@echo "(No display here, so this is vandrel-cli's draw; run 'make run' in a graphical session to see Vandrel's window.)"

# The user's own Wine prefix under build/, booted once, quietly and without the display,
# so that no "configuration is being updated" box or Wine message greets the first start.
# Without the randomised address layout, for the reason tests/wine/session.sh gives.
USER_PREFIX := $(CURDIR)/$(BUILD)/wine-user
USER_WINE := WINEPREFIX=$(USER_PREFIX) WINEDEBUG=-all,err+all WINEDLLOVERRIDES="mscoree,mshtml=" \
	setarch $(shell uname -m) --addr-no-randomize

run-window: windows
	@if [ ! -f $(USER_PREFIX)/.booted ]; then \
		echo "Preparing Wine for Vandrel (once)..."; \
		mkdir -p $(USER_PREFIX) && \
		DISPLAY= $(USER_WINE) wineboot -i </dev/null >/dev/null 2>&1 && \
		$(USER_WINE) wineserver -w && touch $(USER_PREFIX)/.booted; \
	fi
	$(USER_WINE) wine $(BUILD)/windows/bin/Vandrel.exe </dev/null

# The release: the source archive, and the packages made by CPack (cmake/Packaging.cmake):
# the Windows zip, the command line's Debian package and the desktop's (the web page), under
# fakeroot, so that the zip records the same owner whoever builds it. The web page's zip
# comes from web-dist. Every one has the same bytes from any build of the same source
# (tests/release/reproducible.sh).
DIST_FILES := $(DIST_SOURCE) $(DIST_ZIP) $(WEB_DIST_ZIP) $(DIST_DEB) $(DIST_DESKTOP_DEB)

dist: native windows web-dist dist-source
	$(call require,$(RELEASE_PACKAGES))
	cd $(BUILD)/windows && fakeroot cpack
	cd $(BUILD)/native && fakeroot cpack
	cd $(BUILD)/web && fakeroot cpack
	cp $(BUILD)/windows/$(notdir $(DIST_ZIP)) $(BUILD)/native/$(notdir $(DIST_DEB)) \
		$(BUILD)/web/$(notdir $(DIST_DESKTOP_DEB)) $(BUILD)/dist/
	@cd $(BUILD)/dist && sha256sum $(notdir $(DIST_FILES))

# vandrel-cli and its man page, and the web page with its menu entry, icon and AppStream
# description, under PREFIX (below DESTDIR when set, as packagers stage an install). The
# program keeps its symbols; install-strip strips it. Debian's own files (changelog,
# copyright, lintian overrides) are only in the .deb packages.
PREFIX ?= /usr/local
DESTDIR ?=

install: native web
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)/native --prefix "$(PREFIX)"
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)/web --prefix "$(PREFIX)"

install-strip: native web
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)/native --prefix "$(PREFIX)" --strip
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD)/web --prefix "$(PREFIX)" --strip

# vandrel-VERSION.tar.gz: the source, from which `make dist` builds the same packages.
dist-source:
	mkdir -p $(BUILD)/dist
	cmake/source_tarball.sh $(VERSION) $(DIST_SOURCE)

# The web page's release archive: the page in a folder of its own, and how to open it. Its
# entries in byte order, each with mode 0755 or 0644 and the release's time, in UTC (zip
# stores local times), without the owner (-X); the folder it is made in is removed after.
WEB_STAGE := $(BUILD)/dist/web

web-dist: web
	$(call require,$(RELEASE_PACKAGES))
	rm -rf $(WEB_STAGE) $(WEB_DIST_ZIP) && mkdir -p $(WEB_STAGE)/Vandrel-web
	cp $(BUILD)/web/page/* $(WEB_STAGE)/Vandrel-web/
	sed -e 's/@PROJECT_VERSION@/$(VERSION)/' -e 's/$$/\r/' docs/README-web.txt > $(WEB_STAGE)/Vandrel-web/README.txt
	sed -e 's/$$/\r/' LICENSE > $(WEB_STAGE)/Vandrel-web/LICENSE.txt
	sed -e 's/$$/\r/' docs/copyright > $(WEB_STAGE)/Vandrel-web/NOTICES.txt
	chmod -R u=rwX,go=rX $(WEB_STAGE)
	find $(WEB_STAGE) -exec touch -h -d @$$(cmake/source_date_epoch.sh) {} +
	cd $(WEB_STAGE) && find Vandrel-web | LC_ALL=C sort | TZ=UTC zip -q -X -@ ../$(notdir $(WEB_DIST_ZIP))
	rm -rf $(WEB_STAGE)
	@echo "$(WEB_DIST_ZIP)"

# docs/web.png, the README's picture of the page.
web-screenshot: web
	$(call require_web_tests)
	node $(WEB_TESTS)/screenshot.mjs docs/web.png

bench-web: native web
	$(call require_web_tests)
	node bench/web/paste_100k.mjs
	node bench/web/next_round.mjs

bench: native windows bench-web
	$(call require,$(BENCH_PACKAGES))
	bench/cli_vs_sort.sh
	bench/cli_memory.sh
	bench/tiebreaks.sh
	bench/profile.sh
	$(BUILD)/native/bin/vandrel_bench
	$(WINE_SESSION) bench/windows/run.sh

# The native, sanitized and fuzz tests run one process per core; the Windows tests share
# one display and one clipboard, so they run one at a time.
TEST_JOBS ?= $(shell nproc)

test-native: native
	ctest --preset native -j $(TEST_JOBS)

test-asan: asan
	ctest --preset asan -j $(TEST_JOBS)

test-fuzz: fuzz-build
	ctest --preset fuzz -j $(TEST_JOBS)

test-windows: windows
	$(WINE_SESSION) ctest --preset windows

# The page's browser tests compare its draws with vandrel-cli's.
test-web: native web
	$(call require_web_tests)
	cd $(WEB_TESTS) && npx --no-install playwright test

# The packages' contents, the .deb installed (as root), and a second build of the whole
# release from the source archive, without git, under another umask, time zone and locale,
# giving the same bytes.
test-release: dist
	tests/release/check_packages.sh $(VERSION) $(DIST_ZIP) $(DIST_DEB) $(DIST_DESKTOP_DEB) $(BUILD)/windows
	tests/release/install.sh $(BUILD)/install-check
	tests/release/reproducible.sh $(BUILD)/repro $(DIST_SOURCE) $(DIST_FILES)

test: test-native test-asan test-fuzz test-web test-windows test-release

# Refreshes docs/screenshot.png from a new end-to-end run, and docs/web.png.
screenshots: windows web-screenshot
	$(WINE_SESSION) ctest --preset windows -R '^vandrel_end_to_end$$'
	cp $(BUILD)/windows/screenshot.png docs/screenshot.png

clean:
	rm -rf $(BUILD)
