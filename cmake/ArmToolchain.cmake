# ARMv5TE, the oldest processor that the engine runs on, against the libraries that arm_sysroot.sh unpacks.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv5te)
set(CMAKE_CXX_COMPILER arm-linux-gnueabi-g++)
cmake_path(SET CMAKE_SYSROOT NORMALIZE ${CMAKE_CURRENT_LIST_DIR}/../build/arm-sysroot)
# The C library gives a thread the stack limit as its stack, here 8 MiB, and a 32-bit process has room for only some
# 500 of those. On the device a thread has 1 MiB less the 16 KiB of its signal stack, and so it has here: a movie may
# keep as many tasks as the engine allows, each with a worker whose stack stays until its end step has run.
set(CMAKE_CROSSCOMPILING_EMULATOR prlimit --stack=1032192 qemu-arm -cpu arm926 -L ${CMAKE_SYSROOT})
set(QUILLBY_TARGET_JAVA ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_SYSROOT}/usr/lib/jvm/java-17-openjdk-armel/bin/java)

# GCC remarks on every parameter that a compiler before version 7 passed differently.
set(CMAKE_CXX_FLAGS_INIT "-march=armv5te -Wno-psabi")
# The processor has no atomic instructions; this library has the kernel's help.
set(CMAKE_CXX_STANDARD_LIBRARIES -latomic)

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${CMAKE_SYSROOT})
set(ENV{PKG_CONFIG_LIBDIR}
    ${CMAKE_SYSROOT}/usr/lib/arm-linux-gnueabi/pkgconfig:${CMAKE_SYSROOT}/usr/lib/pkgconfig:${CMAKE_SYSROOT}/usr/share/pkgconfig)
