# Thin front end over CMake. `make demo` and `make test` work on a fresh Debian 12 machine.
BUILD_DIR := build
BUILD_TYPE := RelWithDebInfo
comma := ,
empty :=
space := $(empty) $(empty)
JOBS := $(shell nproc)
FORMAT_DIRS := src include tests bench tools fuzz

.PHONY: all deps configure build demo test bench format clean
.PHONY: lint format-check python-check layers-check generated-check werror gcc-build baseline clang-build clang
.PHONY: ci-configure asan tsan fuzz fuzz-run embed-test arm64-deps arm64-build arm64-test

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

# Only the command and the demo's asset generator, not the tests and benchmarks.
demo: configure
	cmake --build $(BUILD_DIR) --target zorvane zorvane_demo_assets -j $(JOBS) -- -l $(JOBS)
	bash tools/demo.sh

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD_DIR) --target zorvane_bench -j $(JOBS)
	$(BUILD_DIR)/zorvane_bench

FORMAT_FILES = find $(FORMAT_DIRS) -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \) -print0

PYTHON_DIRS := tools tests

format:
	$(FORMAT_FILES) | xargs -0 -r clang-format -i
	black -q $(PYTHON_DIRS)

# The library a host app links: its C tests, the Java host under the JVM's JNI checks, and
# what it exports.
embed-test: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zorvane_embed zorvane_embed_tests zorvane_jar zorvane_demo_assets
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) -R '^Embed'

# ---- CI gates (.ci/run calls them); each build has its own folder.

# The gates that build nothing: C++ and Python formatting, the Python checks, the layers'
# include direction and the generated assets.
lint: format-check python-check layers-check generated-check

format-check:
	$(FORMAT_FILES) | xargs -0 -r clang-format --dry-run -Werror

python-check: deps
	black --check -q $(PYTHON_DIRS)
	flake8 $(PYTHON_DIRS)

layers-check:
	python3 tools/check_layers.py

generated-check:
	bash tools/check_generated.sh

# $(call configure-in,folder,compiler,extra cmake arguments[,optimisation]): configures a folder,
# again each time, so a change of flags here reaches a folder configured before.
# Gate builds keep line tables only: full debug information made them a gigabyte each, and a
# CI machine's disk can be small.
define configure-in
	@CC=$(firstword $(2)) CXX=$(lastword $(2)) cmake -S . -B $(1) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		"-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(or $(4),$(GATE_OPT))" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(or $(4),$(GATE_OPT))" \
		$(3) >/dev/null
endef
GATE_OPT := -O2 -g1 -DNDEBUG
# Sanitizer and fuzz builds at -O1, as their runtimes' own guides advise: they compile a third
# faster, and what they look for does not depend on the optimiser.
SANITIZER_OPT := -O1 -g1 -DNDEBUG

GCC := gcc g++
CLANG := clang clang++
ASAN_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
TSAN_FLAGS := -fsanitize=thread -fno-omit-frame-pointer
# Without the function-type check: clang 14 cannot emit it for coroutines with coverage on.
# ZORVANE_FUZZING lowers the photo size limit so one large photo cannot stall a run.
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all \
	-DZORVANE_FUZZING
sanitize-args = "-DCMAKE_C_FLAGS=$(1)" "-DCMAKE_CXX_FLAGS=$(1)" "-DCMAKE_EXE_LINKER_FLAGS=$(1)"
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan-suppressions.txt:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(CURDIR)/tools/tsan-suppressions.txt
# The tests that run threads: the band pool, the video writer, downloads and the mixer, and the
# folders of tests/ they are in (the ThreadSanitizer build compiles only those).
THREADED_TESTS := '*ThreadPool*:*Rasterizer*:*Mp4Writer*:*Download*:*AssetLoader*:*AudioMixer*:*MixerFrame*:*ClipReader*:*AudioStream*'
THREADED_TEST_DIRS := platform/raster platform/video platform/net platform/audio zorvane/media zorvane/particles engine/audio
test-dirs-arg = "-DZORVANE_TEST_DIRS=$(subst $(space),;,$(strip $(1)))"

# CI's `make test` builds as the GCC warnings gate: warnings as errors, the AVX2 kernel clones.
ci-configure: deps
	$(call configure-in,$(BUILD_DIR),$(GCC),-DZORVANE_WERROR=ON)

# Both compilers with warnings as errors. The GCC build leaves out the AVX2 clones, so its suite
# runs on the baseline kernels whatever the processor; the clang build keeps them, so its suite
# runs on the kernels a processor with AVX2 picks.
werror: gcc-build clang-build

gcc-build: deps
	$(call configure-in,build-werror,$(GCC),-DZORVANE_WERROR=ON -DZORVANE_LANE_CLONES=OFF)
	cmake --build build-werror -j $(JOBS)

baseline: gcc-build
	ctest --test-dir build-werror --output-on-failure -j $(JOBS)

clang-build: deps
	$(call configure-in,build-clang,$(CLANG),-DZORVANE_WERROR=ON)
	cmake --build build-clang -j $(JOBS)

clang: clang-build
	ctest --test-dir build-clang --output-on-failure -j $(JOBS)

# Clang with warnings as errors too, so in CI this build is also clang's warnings gate.
asan: deps
	$(call configure-in,build-asan,$(CLANG),-DZORVANE_WERROR=ON -DZORVANE_LANE_CLONES=OFF $(call sanitize-args,$(ASAN_FLAGS)),$(SANITIZER_OPT))
	$(SANITIZER_ENV) cmake --build build-asan -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir build-asan --output-on-failure -j $(JOBS)

tsan: deps
	$(call configure-in,build-tsan,$(CLANG),-DZORVANE_LANE_CLONES=OFF $(call test-dirs-arg,$(THREADED_TEST_DIRS)) $(call sanitize-args,$(TSAN_FLAGS)),$(SANITIZER_OPT))
	$(SANITIZER_ENV) cmake --build build-tsan -j $(JOBS) --target zorvane_tests zorvane
	$(SANITIZER_ENV) build-tsan/zorvane_tests --gtest_brief=1 --gtest_filter=$(THREADED_TESTS)

fuzz: deps
	$(call configure-in,build-fuzz,$(CLANG),-DZORVANE_FUZZ=ON -DZORVANE_LANE_CLONES=OFF $(call sanitize-args,$(FUZZ_FLAGS)),$(SANITIZER_OPT))
	$(SANITIZER_ENV) cmake --build build-fuzz -j $(JOBS) --target zorvane_fuzz

FUZZ_SECONDS := 60
fuzz-run: fuzz
	bash fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# ---- The aarch64 build: cross-built (GCC, or ARM64_COMPILER=clang), its suite (or the suites of
# the ARM64_TEST_DIRS folders of tests/) run under qemu with binfmt registered for the run only,
# then checked against this machine's build (tools/arm64-test.sh). The arm64 packages come in
# only here.
ARM64_DIR := build-arm64
ARM64_COMPILER := gcc
ARM64_JOBS := 6
# The JNI layer and its Java test want a JDK of the target, which is not here: the host's would
# be found and linked.
ARM64_NO_JAVA := -DCMAKE_DISABLE_FIND_PACKAGE_JNI=ON -DCMAKE_DISABLE_FIND_PACKAGE_Java=ON
arm64-deps:
	bash scripts/install-arm64-deps.sh

arm64-build: arm64-deps
	@cmake -S . -B $(ARM64_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
		-DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/aarch64-linux-gnu.cmake -DZORVANE_CROSS_COMPILER=$(ARM64_COMPILER) \
		"-DCMAKE_C_FLAGS_RELWITHDEBINFO=$(GATE_OPT)" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$(GATE_OPT)" \
		-DZORVANE_WERROR=ON $(ARM64_NO_JAVA) $(call test-dirs-arg,$(ARM64_TEST_DIRS)) >/dev/null
	nice cmake --build $(ARM64_DIR) -j $(ARM64_JOBS) $(if $(strip $(ARM64_TEST_DIRS)),--target $(ARM64_SUBSET_TARGETS)) -- -l $(JOBS)

# With a subset of the suites, only what they and the cross-architecture check run is built
# (and the phone's library, to know it links): no benchmarks, embedding tests or tools.
ARM64_TEST_DIRS :=
ARM64_SUBSET_TARGETS := zorvane zorvane_tests zorvane_embed sample_bundle
arm64-test: build arm64-build
	ARM64_TEST_DIRS="$(ARM64_TEST_DIRS)" bash tools/arm64-test.sh $(BUILD_DIR) $(ARM64_DIR) $(ARM64_JOBS)

clean:
	rm -rf $(BUILD_DIR) build-werror build-clang build-asan build-tsan build-fuzz $(ARM64_DIR)
