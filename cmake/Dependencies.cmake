# What the engine itself calls. The platform layer and the tests find their own.

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EngineLibraries REQUIRED IMPORTED_TARGET zlib mad libjpeg tinyxml libcrypto)

# Only the JDK's headers are needed: the virtual machine loads us, we never link to it.
find_program(QUILLBY_JAVAC javac REQUIRED)
file(REAL_PATH ${QUILLBY_JAVAC} javac)
cmake_path(GET javac PARENT_PATH jdk_bin)
cmake_path(GET jdk_bin PARENT_PATH QUILLBY_JDK)
add_library(jni_headers INTERFACE)
target_include_directories(jni_headers SYSTEM INTERFACE ${QUILLBY_JDK}/include ${QUILLBY_JDK}/include/linux)
