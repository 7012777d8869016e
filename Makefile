# Set-up for a fresh Debian machine: `make run` starts the program, `make test` runs every test.

PACKAGES := cmake ninja-build g++ make qt6-base-dev qt6-serialport-dev libgl-dev \
            libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-dejavu-extra xvfb clang libclang-rt-dev
BUILD := build
BUILD_TYPE ?= RelWithDebInfo

.PHONY: deps build run test screenshot demo bench fuzz soak test-asan clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null || exit 1; \
	  else \
	    echo "Missing packages. Run: sudo apt-get install -y $$missing"; exit 1; \
	  fi; \
	fi

build: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null
	@cmake --build $(BUILD)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "dravo needs a display: none is set (DISPLAY / WAYLAND_DISPLAY); try 'make screenshot' instead."; exit 1; \
	fi
	./$(BUILD)/dravo

# Every test: a short fuzz run of each parser, the whole suite under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the whole suite in the ordinary build (its summary ends the output).
test: build
	scripts/fuzz.sh --smoke
	$(MAKE) --no-print-directory test-asan
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2

screenshot: build
	./$(BUILD)/tools/dravo-screenshot $(BUILD)/screenshots

demo: build
	scripts/demo.sh $(BUILD)

bench: build
	scripts/bench.sh $(BUILD)

fuzz: deps
	scripts/fuzz.sh

soak: build
	scripts/soak.sh $(BUILD)

test-asan: deps
	@cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined" >/dev/null
	@cmake --build build-asan
	cd build-asan && QT_QPA_PLATFORM=offscreen LSAN_OPTIONS=suppressions=$(CURDIR)/fuzz/lsan.supp:print_suppressions=0 ctest --output-on-failure -j2

clean:
	rm -rf $(BUILD) build-asan build-fuzz
