# The WASI system of cmake/wasm32-wasi.cmake, which CMake does not know:
# programs are WebAssembly modules.
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
