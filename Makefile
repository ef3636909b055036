# Thin front end over CMake. `make demo` and `make test` work on a fresh Debian 12 machine.
BUILD_DIR := build
BUILD_TYPE := RelWithDebInfo
JOBS := $(shell nproc)
FORMAT_DIRS := src tests bench tools

.PHONY: all deps configure build demo test bench format clean

all: build

deps:
	bash scripts/install-deps.sh

# Configure only once; later builds let CMake re-run itself when its inputs change.
configure: deps
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then \
		cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); \
	elif [ ! -f $(BUILD_DIR)/build.ninja ]; then \
		cmake -S . -B $(BUILD_DIR); \
	fi

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) -- -l $(JOBS)

demo: build
	bash tools/demo.sh

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD_DIR) --target zorvane_bench -j $(JOBS)
	$(BUILD_DIR)/zorvane_bench

format:
	find $(FORMAT_DIRS) -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0 \
		| xargs -0 -r clang-format -i

clean:
	rm -rf $(BUILD_DIR)
