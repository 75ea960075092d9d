# The WebAssembly build, read by the top-level CMakeLists when the toolchain is
# Emscripten's (`emcmake cmake -S . -B build/web-node`; ./scripts/web does it).
#
# - Only Debian's emscripten package and its prebuilt system libraries: no
#   ports (its SDL2 among them) and nothing downloaded while building.
# - GLM and nlohmann-json are header-only, but their packages' CMake files put
#   the host's /usr/include on the include path, where the host's C library
#   headers shadow Emscripten's. The build gets a folder of links to just those
#   two header trees instead, under the usual target names.
# - The tuning files are packed into the bundle (--preload-file) and read from
#   /assets in its file system; nothing is read by a path of this machine.
# - GEMSPIRE_WEB_HOST says where the bundle runs. "node": the headless runner
#   for Node, which sees the host's folders and environment as the native
#   executable does (cmake/web/node_host.js), so the same command lines work.
#   "browser": the game itself on a page, drawn with WebGL2 by the same GL
#   renderer, with its font packed too (cmake/browser.cmake adds the device
#   libraries and the page).
set(GEMSPIRE_WEB_HOST node CACHE STRING "Where the wasm build runs")
set_property(CACHE GEMSPIRE_WEB_HOST PROPERTY STRINGS node browser)

# The window, the tests and the benchmarks are native only.
foreach(native GEMSPIRE_DESKTOP GEMSPIRE_TESTS GEMSPIRE_BENCH GEMSPIRE_SANITIZE)
  if(${native})
    message(STATUS "${native} is off in the WebAssembly build")
    set(${native} OFF CACHE BOOL "" FORCE)
  endif()
endforeach()

# --- Header-only libraries, without the host's include folder.
foreach(lib IN ITEMS "nlohmann;nlohmann/json.hpp;nlohmann-json3-dev" "glm;glm/glm.hpp;libglm-dev")
  list(GET lib 0 folder)
  list(GET lib 1 header)
  list(GET lib 2 package)
  string(TOUPPER "GEMSPIRE_WEB_${folder}_ROOT" root)
  find_path(${root} ${header} PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${root})
    message(FATAL_ERROR "${header} not found: install ${package} (./scripts/deps)")
  endif()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/web-include)
  file(CREATE_LINK ${${root}}/${folder} ${CMAKE_BINARY_DIR}/web-include/${folder} SYMBOLIC)
endforeach()
foreach(target glm::glm nlohmann_json::nlohmann_json)
  add_library(${target} INTERFACE IMPORTED)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/web-include)
endforeach()

# stb's two headers that hold the zlib codec (src/platform/core/zlib_codec.cpp).
find_path(GEMSPIRE_WEB_STB_CORE stb_image_write.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT GEMSPIRE_WEB_STB_CORE)
  message(FATAL_ERROR "stb_image_write.h not found: install libstb-dev (./scripts/deps)")
endif()
set(GEMSPIRE_STB_DIR ${CMAKE_BINARY_DIR}/web-include-zlib)
file(MAKE_DIRECTORY ${GEMSPIRE_STB_DIR})
foreach(header stb_image.h stb_image_write.h)
  file(CREATE_LINK ${GEMSPIRE_WEB_STB_CORE}/${header} ${GEMSPIRE_STB_DIR}/${header} SYMBOLIC)
endforeach()

# --- Compiling. Loading reports bad data by exceptions, so catching them is on
# (Emscripten's default throws but never catches).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# clang 14 warns that <experimental/coroutine> goes away in LLVM 15; it is what
# this toolchain's library has (platform/core/coroutine.h picks it).
add_compile_options(-Wno-deprecated-experimental-coroutine)

# --- Emscripten's optimizer runs under Node and needs Debian's acorn, which
# Node finds only through NODE_PATH: every link gets it, so a plain
# `cmake --build` works.
find_path(GEMSPIRE_WEB_NODE_MODULES acorn/package.json PATHS /usr/share/nodejs /usr/lib/nodejs
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT GEMSPIRE_WEB_NODE_MODULES)
  message(FATAL_ERROR "Node's acorn module not found: install node-acorn (./scripts/deps)")
endif()
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${GEMSPIRE_WEB_NODE_MODULES})

# --- What goes into the bundle: "file-or-folder@path-in-bundle" pairs.
set(GEMSPIRE_ASSETS_PATH "/assets")
set(GEMSPIRE_WEB_FILES "${CMAKE_SOURCE_DIR}/assets/tuning@/assets/tuning")

set(GEMSPIRE_WEB_LINK_OPTIONS -sALLOW_MEMORY_GROWTH=1)
set(GEMSPIRE_WEB_LINK_DEPENDS)
if(GEMSPIRE_WEB_HOST STREQUAL "node")
  list(APPEND GEMSPIRE_WEB_LINK_OPTIONS
    -sENVIRONMENT=node -sEXIT_RUNTIME=1 -lnodefs.js
    "--extern-pre-js=${CMAKE_SOURCE_DIR}/cmake/web/node_host.js")
  list(APPEND GEMSPIRE_WEB_LINK_DEPENDS ${CMAKE_SOURCE_DIR}/cmake/web/node_host.js)
elseif(GEMSPIRE_WEB_HOST STREQUAL "browser")
  # The page (web/index.html) fetches the .wasm and the .data itself, to show
  # one loading bar for both, and hands them to the module. Sound is
  # Emscripten's OpenAL, the saves live in IndexedDB (IDBFS), and the few
  # calls html5.h lacks are in the backend's own JS library.
  set(web_library ${CMAKE_SOURCE_DIR}/src/platform/backend/web/web_library.js)
  list(APPEND GEMSPIRE_WEB_LINK_OPTIONS
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal
    "--js-library=${web_library}")
  list(APPEND GEMSPIRE_WEB_LINK_DEPENDS ${web_library})
else()
  message(FATAL_ERROR "GEMSPIRE_WEB_HOST=${GEMSPIRE_WEB_HOST}: node or browser")
endif()

# The executable is defined after this file is read: give it its link
# settings at the end of the configuration.
function(gemspire_web_link)
  set(options ${GEMSPIRE_WEB_LINK_OPTIONS})
  set(depends ${GEMSPIRE_WEB_LINK_DEPENDS})
  foreach(pair ${GEMSPIRE_WEB_FILES})
    list(APPEND options "--preload-file=${pair}")
    string(REGEX REPLACE "@.*" "" source ${pair})
    file(GLOB_RECURSE packed CONFIGURE_DEPENDS ${source} ${source}/*)
    list(APPEND depends ${packed})
  endforeach()
  target_link_options(gemspire PRIVATE ${options})
  set_property(TARGET gemspire APPEND PROPERTY LINK_DEPENDS ${depends})
  set_target_properties(gemspire PROPERTIES SUFFIX ".js")
  if(GEMSPIRE_WEB_HOST STREQUAL "node")
    # gemspire-node, beside gemspire.js, runs it with gemspire's command line.
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/gemspire-node CONTENT
"#!/bin/sh
# Node's fetch (on by default since Node 18) leads this Emscripten's loader to
# fetch the .wasm by URL, which fails for a file: it must read it from disk.
exec node --no-experimental-fetch \"$<TARGET_FILE:gemspire>\" \"$@\"
" FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL gemspire_web_link)
