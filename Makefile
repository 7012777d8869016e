# Set-up for a fresh Debian machine: `make run` builds and starts the program, `make test`
# builds and runs every test. Contributors: `make check` (what CI runs), bench, fuzz, soak, demo.
# `make package` builds the Debian package; `make package-test` installs and tries it (as root).

# The run journal needs Qt's SQLite driver, and its PostgreSQL driver for a shared journal;
# Qt Linguist's tools build the program's English texts into it.
RUN_PACKAGES := cmake ninja-build g++ make qt6-base-dev qt6-serialport-dev libgl-dev \
                fonts-dejavu-core fonts-dejavu-extra libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n \
                qt6-tools-dev qt6-l10n-tools qt6-tools-dev-tools
# The shared journal's tests make PostgreSQL servers of their own.
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev libgmock-dev postgresql poppler-utils
CHECK_PACKAGES := $(TEST_PACKAGES) clang libclang-rt-dev
BENCH_PACKAGES := $(TEST_PACKAGES) libbenchmark-dev xvfb
PACKAGE_PACKAGES := $(RUN_PACKAGES) dpkg-dev file lintian appstream desktop-file-utils
# The Windows build: MinGW-w64, Qt's host tools and what building Qt from Debian's source
# needs (dpkg-dev for apt-get source, tcl for SQLite's amalgamation), NSIS for the installer;
# the host's lrelease makes the English texts built into the program.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
                    binutils-mingw-w64-x86-64 qt6-base-dev qt6-base-dev-tools cmake ninja-build \
                    dpkg-dev tcl xz-utils make perl nsis fonts-dejavu-core fonts-dejavu-extra qt6-translations-l10n \
                    qt6-l10n-tools
WINDOWS_TEST_PACKAGES := $(WINDOWS_PACKAGES) googletest wine64 socat postgresql openssl
# Qt for Windows and the PostgreSQL client are built once into this cache; `make check` tries
# the Windows build only when they are there.
DRAVO_CACHE ?= $(HOME)/.cache/dravo
WINDOWS_LIBRARIES_BUILT = $(shell DRAVO_CACHE=$(DRAVO_CACHE) bash -c '. scripts/windows/prefixes.sh && windows_libraries_built && echo yes')

BUILD := build
PACKAGE_BUILD := build-package
BUILD_TYPE ?= RelWithDebInfo
# Line tables (-g1) give a failing test's backtrace its files and lines and build a fifth
# quicker than full debugging information; BUILD_TYPE=Debug gives that.
CONFIGURE = cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
            -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

.PHONY: run test check build-program build-all translations test-asan fuzz-smoke rules screenshot demo bench fuzz soak clean \
        package package-test package-test-if-root windows windows-test windows-test-if-built

# Installs the Debian packages given that are missing (as root), or names the command to run.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:" $$missing; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null || exit 1; \
	  else \
	    echo "Missing packages. Run: sudo apt-get install -y" $$missing; exit 1; \
	  fi; \
	fi
endef

run:
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "dravo needs a display: none is set (DISPLAY / WAYLAND_DISPLAY); try 'make screenshot' instead."; exit 1; \
	fi
	@$(MAKE) --no-print-directory build-program TARGETS=dravo
	./$(BUILD)/dravo

# The program and its tools alone, without the tests and what they need.
build-program:
	$(call install_missing,$(RUN_PACKAGES))
	@$(CONFIGURE) -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(BUILD) --target $(TARGETS)

# Brings translations/*.ts up to date with the texts in the code (lupdate); the English
# ones are then written in with Qt Linguist (`linguist translations/dravo_en.ts`).
translations:
	$(call install_missing,$(RUN_PACKAGES))
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) --target translations

build-all:
	$(call install_missing,$(TEST_PACKAGES))
	@$(CONFIGURE) -DBUILD_TESTING=ON >/dev/null
	@cmake --build $(BUILD)

# The whole suite in the ordinary build, the kept fuzz inputs replayed; CTest's summary ends it.
# Three tests at once on two cores: most of them wait on timers, servers and serial lines.
test: build-all
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j3

# What CI runs: the layering and naming rules, the ordinary suite, the whole suite under AddressSanitizer
# and UndefinedBehaviorSanitizer, a short fuzz run of each parser, the Debian package installed and
# tried, and the Windows suite under Wine when Qt for Windows has been built on this machine.
check: rules test test-asan fuzz-smoke package-test-if-root windows-test-if-built

rules:
	scripts/check-layers.sh
	scripts/check-names.sh

test-asan:
	$(call install_missing,$(CHECK_PACKAGES))
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DBUILD_TESTING=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" >/dev/null
	@cmake --build build-asan
	cd build-asan && QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j3

fuzz-smoke:
	$(call install_missing,$(CHECK_PACKAGES))
	scripts/fuzz.sh --smoke

screenshot:
	@$(MAKE) --no-print-directory build-program TARGETS=dravo-screenshot
	./$(BUILD)/tools/dravo-screenshot $(BUILD)/screenshots
	./$(BUILD)/tools/dravo-screenshot --english $(BUILD)/screenshots

demo:
	$(call install_missing,xdotool)
	@$(MAKE) --no-print-directory build-program TARGETS="dravo dravo-counter-sim dravo-sample-journal"
	scripts/demo.sh $(BUILD)

bench:
	$(call install_missing,$(BENCH_PACKAGES))
	@$(MAKE) --no-print-directory build-all
	scripts/bench.sh $(BUILD)

fuzz:
	$(call install_missing,$(CHECK_PACKAGES))
	scripts/fuzz.sh

soak: build-all
	scripts/soak.sh $(BUILD)

# The Debian package from a Release build of its own, with all of Debian's hardening flags;
# CPack strips the program and dpkg-shlibdeps works out the libraries it depends on.
package:
	$(call install_missing,$(PACKAGE_PACKAGES))
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	@cmake --build $(PACKAGE_BUILD) --target package-contents
	@rm -f $(PACKAGE_BUILD)/dravo_*.deb
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/dravo_*.deb

# The package checked by lintian, installed for real with what it depends on, the installed
# program started headless, and the package removed again. Installing needs root.
package-test:
	@if [ "$$(id -u)" != 0 ]; then \
	  echo "make package-test installs the package with apt-get and needs root: run it with sudo."; exit 1; \
	fi
	@$(MAKE) --no-print-directory package
	packaging/test-package.sh $(PACKAGE_BUILD)/dravo_*.deb

# A contributor who is not root runs everything else of `make check`.
package-test-if-root:
	@if [ "$$(id -u)" = 0 ]; then \
	  $(MAKE) --no-print-directory package-test; \
	else \
	  echo "Skipped the package test: it installs the package with apt-get and needs root ('sudo make package-test')."; \
	fi

# dravo.exe and dravo-setup-<version>.exe in build-windows/, cross-compiled with MinGW-w64 against a
# static Qt, OpenSSL and libpq built once from Debian's sources into $(DRAVO_CACHE) (the first
# time: about an hour and a quarter).
windows:
	$(call install_missing,$(WINDOWS_PACKAGES))
	DRAVO_CACHE=$(DRAVO_CACHE) scripts/windows/build.sh program

# The Windows build of the test suite under Wine, COM1 on pseudo-terminals, then the installer tried.
windows-test:
	$(call install_missing,$(WINDOWS_TEST_PACKAGES))
	DRAVO_CACHE=$(DRAVO_CACHE) scripts/windows/build.sh tests
	scripts/windows/wine-test.sh build-windows

windows-test-if-built:
	@if [ "$(WINDOWS_LIBRARIES_BUILT)" = yes ]; then \
	  $(MAKE) --no-print-directory windows-test; \
	else \
	  echo "Skipped the Windows tests under Wine: Qt for Windows and the PostgreSQL client are not built in $(DRAVO_CACHE) ('make windows' builds them once)."; \
	fi

clean:
	rm -rf $(BUILD) build-asan build-fuzz $(PACKAGE_BUILD) build-windows
