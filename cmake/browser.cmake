# The game in a browser (GEMSPIRE_WEB_HOST=browser, after cmake/web.cmake):
# the GL renderer on WebGL2, the OpenAL sound on Emscripten's OpenAL, the
# browser backend, and the page around them, staged into the site folder
# (build/web/ from ./scripts/web), ready to serve.

# --- stb: Debian's libstb is built for this machine, so the renderer's three
# stb headers get a folder of their own (the host's /usr/include stays off the
# path) and their implementations are compiled here.
# stb_rect_pack before stb_truetype, which otherwise brings a packer of its own.
set(stb_headers stb_rect_pack.h stb_truetype.h stb_image_write.h)
find_path(GEMSPIRE_WEB_STB_ROOT stb_truetype.h PATHS /usr/include/stb NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT GEMSPIRE_WEB_STB_ROOT)
  message(FATAL_ERROR "stb_truetype.h not found: install libstb-dev (./scripts/deps)")
endif()
set(stb_include ${CMAKE_BINARY_DIR}/web-include-stb)
file(MAKE_DIRECTORY ${stb_include})
set(stb_source "")
foreach(header ${stb_headers})
  file(CREATE_LINK ${GEMSPIRE_WEB_STB_ROOT}/${header} ${stb_include}/${header} SYMBOLIC)
  string(REGEX REPLACE "^stb_(.*)\\.h$" "\\1" part ${header})
  string(TOUPPER "STB_${part}_IMPLEMENTATION" define)
  string(APPEND stb_source "#define ${define}\n#include <${header}>\n")
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/stb_implementation.c CONTENT "${stb_source}")
set_source_files_properties(${CMAKE_BINARY_DIR}/stb_implementation.c PROPERTIES COMPILE_OPTIONS -w)
enable_language(C)

# --- The font: the desktop's DejaVu Sans Bold, cut down to the code points
# the renderer bakes into its atlas (read from FontAtlas's own table, so the
# two never drift) and without hinting, which stb_truetype does not use: the
# same glyphs for a tenth of the bytes. Packed where the renderer looks first.
find_file(GEMSPIRE_WEB_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu
          NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT GEMSPIRE_WEB_FONT)
  message(FATAL_ERROR "DejaVuSans-Bold.ttf not found: install fonts-dejavu-core (./scripts/deps)")
endif()
find_program(GEMSPIRE_PYFTSUBSET pyftsubset NO_CMAKE_FIND_ROOT_PATH)
if(NOT GEMSPIRE_PYFTSUBSET)
  message(FATAL_ERROR "pyftsubset not found: install fonttools (./scripts/deps)")
endif()
set(atlas_source ${CMAKE_SOURCE_DIR}/src/platform/render/gl/font_atlas.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${atlas_source})
file(STRINGS ${atlas_source} atlas_ranges REGEX "^ *{0x[0-9A-Fa-f]+, 0x[0-9A-Fa-f]+},")
set(unicodes "")
foreach(line ${atlas_ranges})
  string(REGEX REPLACE "^ *{0x([0-9A-Fa-f]+), 0x([0-9A-Fa-f]+)}.*" "U+\\1-\\2" range "${line}")
  list(APPEND unicodes ${range})
endforeach()
if(NOT unicodes)
  message(FATAL_ERROR "no code point ranges found in ${atlas_source} (its kRanges table)")
endif()
list(JOIN unicodes "," unicodes)
set(font_subset ${CMAKE_BINARY_DIR}/font/DejaVuSans-Bold.ttf)
add_custom_command(OUTPUT ${font_subset}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
  COMMAND ${GEMSPIRE_PYFTSUBSET} ${GEMSPIRE_WEB_FONT} --unicodes=${unicodes} --no-hinting --layout-features=
          --glyph-names=no --notdef-outline --output-file=${font_subset}
  DEPENDS ${GEMSPIRE_WEB_FONT} ${atlas_source}
  COMMENT "Cutting DejaVu Sans Bold down to ${unicodes}"
  VERBATIM)
add_custom_target(gemspire_font DEPENDS ${font_subset})
set(bundled_font /assets/fonts/DejaVuSans-Bold.ttf)
list(APPEND GEMSPIRE_WEB_FILES "${font_subset}@${bundled_font}")

# --- The device libraries, as cmake/desktop.cmake makes them for the window.
file(GLOB_RECURSE GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/render/gl/*.cpp)
add_library(gemspire_gl STATIC ${GL_SOURCES} ${CMAKE_BINARY_DIR}/stb_implementation.c)
target_link_libraries(gemspire_gl PUBLIC gemspire_platform)
target_include_directories(gemspire_gl PRIVATE ${stb_include})
target_compile_definitions(gemspire_gl PRIVATE GEMSPIRE_BUNDLED_FONT="${bundled_font}")

file(GLOB_RECURSE OPENAL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/audio/openal/*.cpp)
add_library(gemspire_openal STATIC ${OPENAL_SOURCES})
target_link_libraries(gemspire_openal PUBLIC gemspire_platform)

file(GLOB_RECURSE BROWSER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backend/web/*.cpp)
add_library(gemspire_browser STATIC ${BROWSER_SOURCES})
target_link_libraries(gemspire_browser PUBLIC gemspire_gl gemspire_openal)

# The browser's entry point stands in for the command line's.
set_property(TARGET gemspire PROPERTY SOURCES ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp)
target_link_libraries(gemspire PRIVATE gemspire_browser)
add_dependencies(gemspire gemspire_font)
set_property(TARGET gemspire APPEND PROPERTY LINK_DEPENDS ${font_subset})

# --- The site: the page, its manifest, service worker and icons beside the
# bundle, with the build's content hash in the service worker's cache name
# (cmake/web/stage_site.py). A target of its own, so a change to the page
# restages without relinking.
set(GEMSPIRE_WEB_SITE ${CMAKE_BINARY_DIR}/site CACHE PATH "Folder the page is staged into")
find_program(GEMSPIRE_PYTHON python3 REQUIRED)
file(GLOB page_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
set(stage ${CMAKE_SOURCE_DIR}/cmake/web/stage_site.py)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/site.stamp
  COMMAND ${GEMSPIRE_PYTHON} ${stage} --page ${CMAKE_SOURCE_DIR}/web --bundle $<TARGET_FILE_DIR:gemspire>
          --site ${GEMSPIRE_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/site.stamp
  DEPENDS gemspire $<TARGET_FILE:gemspire> ${page_files} ${stage}
  COMMENT "Staging the page into ${GEMSPIRE_WEB_SITE}"
  VERBATIM)
add_custom_target(gemspire_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site.stamp)
