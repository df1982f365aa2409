# Language level, warnings, sanitizers and where the products go.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_CXX_VISIBILITY_PRESET hidden)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)

# The libraries lie side by side and find each other there, wherever the folder is moved.
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN;$ORIGIN/../lib")

# ccache only speeds rebuilds; without it the compiler runs directly.
find_program(QUILLBY_CCACHE ccache)
if(QUILLBY_CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${QUILLBY_CCACHE})
endif()

add_compile_options(-Wall -Wextra -Werror)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Without it, stat and readdir fail on a file system whose sizes or positions take 64 bits.
    add_compile_definitions(_FILE_OFFSET_BITS=64)
endif()

# The fuzz preset's build, and only it, may cut ceilings to the pace of its instrumented code.
if(QUILLBY_FUZZ)
    add_compile_definitions(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
endif()

set(QUILLBY_SANITIZE "" CACHE STRING "The sanitizers to build with, as -fsanitize takes them")
if(QUILLBY_SANITIZE)
    add_compile_options(-O1 -gline-tables-only -fno-omit-frame-pointer -fsanitize=${QUILLBY_SANITIZE}
                        -fno-sanitize-recover=all)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${QUILLBY_SANITIZE} -fuse-ld=lld)
else()
    # A sanitizer's runtime lives in the executable, so only plain builds can insist on this.
    string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--no-undefined")
endif()

# Sets `variable` to every C++ source below the given folders of the current directory.
function(quillby_sources variable)
    list(TRANSFORM ARGN APPEND /*.cpp)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARGN})
    set(${variable} ${sources} PARENT_SCOPE)
endfunction()
