# Cross build for 64-bit ARM Linux against Debian's arm64 multiarch libraries
# (scripts/install-arm64-deps.sh). ZORVANE_CROSS_COMPILER picks GCC (the default) or clang;
# the test programs run under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(ZORVANE_CROSS_TRIPLE aarch64-linux-gnu)

if(NOT DEFINED ZORVANE_CROSS_COMPILER)
    set(ZORVANE_CROSS_COMPILER "$ENV{ZORVANE_CROSS_COMPILER}")
endif()
if(ZORVANE_CROSS_COMPILER STREQUAL "clang")
    set(CMAKE_C_COMPILER clang)
    set(CMAKE_CXX_COMPILER clang++)
    set(CMAKE_C_COMPILER_TARGET ${ZORVANE_CROSS_TRIPLE})
    set(CMAKE_CXX_COMPILER_TARGET ${ZORVANE_CROSS_TRIPLE})
elseif(ZORVANE_CROSS_COMPILER STREQUAL "" OR ZORVANE_CROSS_COMPILER STREQUAL "gcc")
    set(CMAKE_C_COMPILER ${ZORVANE_CROSS_TRIPLE}-gcc)
    set(CMAKE_CXX_COMPILER ${ZORVANE_CROSS_TRIPLE}-g++)
else()
    message(FATAL_ERROR "ZORVANE_CROSS_COMPILER is '${ZORVANE_CROSS_COMPILER}': gcc or clang")
endif()
# Passed on to try_compile projects, which read this file again.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZORVANE_CROSS_COMPILER)

# Libraries, headers and packages of the target only; programs of the host.
set(CMAKE_LIBRARY_ARCHITECTURE ${ZORVANE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH /usr/${ZORVANE_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/${ZORVANE_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Tests, test discovery and the build's own uses of the command run under qemu. The libraries
# sit in the host's multiarch folders, where the arm64 loader finds them.
find_program(ZORVANE_QEMU qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZORVANE_QEMU})
