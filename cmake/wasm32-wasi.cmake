# WebAssembly build for the web page: Debian's clang 14 with wasi-libc and
# libc++ for wasm32. The module is a library for the page, with no entry point.
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

find_program(CMAKE_C_COMPILER clang-14)
find_program(CMAKE_CXX_COMPILER clang++-14)
if(NOT CMAKE_CXX_COMPILER OR NOT EXISTS /usr/include/wasm32-wasi/c++/v1)
  message(FATAL_ERROR "the wasm32 toolchain is missing: install clang-14, lld-14, wasi-libc, "
                      "libc++-14-dev-wasm32, libc++abi-14-dev-wasm32 and libclang-rt-14-dev-wasm32")
endif()
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)

# Only the wasm32 headers, libc++'s before wasi-libc's: never the build
# machine's /usr/include, which clang would otherwise search last.
# Bulk memory (every current browser has it) makes memcpy and memset single
# instructions, which the work areas use much.
set(wasm_flags "-mbulk-memory -nostdlibinc")
set(CMAKE_C_FLAGS_INIT "${wasm_flags} -isystem /usr/include/wasm32-wasi")
set(CMAKE_CXX_FLAGS_INIT "${wasm_flags} -isystem /usr/include/wasm32-wasi/c++/v1 -isystem /usr/include/wasm32-wasi")
# The link sees those flags too and has no use for them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-Wno-unused-command-line-argument")

set(CMAKE_FIND_ROOT_PATH /usr/lib/wasm32-wasi)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The compiler checks build a library: a test program would need WASI's start code.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
