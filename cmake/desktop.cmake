# The desktop part: the GL renderer (GL through libepoxy), OpenAL Soft sound,
# and the SDL2 backend (window, input, haptics, the loop) that uses both.
# Each folder is its own library, so the core libraries stay free of
# device-only calls; a browser build links the same renderer and sound with
# its own backend.
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# src/platform/render/gl/: the GL renderer, its fonts and its screenshots.
file(GLOB_RECURSE GL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/render/gl/*.cpp)
add_library(gemspire_gl STATIC ${GL_SOURCES})
target_link_libraries(gemspire_gl PUBLIC gemspire_platform PkgConfig::EPOXY PRIVATE PkgConfig::STB)

# src/platform/audio/openal/: sound through OpenAL.
file(GLOB_RECURSE OPENAL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/audio/openal/*.cpp)
add_library(gemspire_openal STATIC ${OPENAL_SOURCES})
target_link_libraries(gemspire_openal PUBLIC gemspire_platform OpenAL::OpenAL)

# src/platform/backend/sdl/: the desktop backend.
file(GLOB_RECURSE DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backend/sdl/*.cpp)
add_library(gemspire_desktop STATIC ${DESKTOP_SOURCES})
target_link_libraries(gemspire_desktop PUBLIC gemspire_gl gemspire_openal SDL2::SDL2)

target_link_libraries(gemspire PRIVATE gemspire_desktop)
target_compile_definitions(gemspire PRIVATE GEMSPIRE_HAS_DESKTOP=1)

# The interface font, baked once at build time into an atlas the renderer
# reads at start (baking it there costs more than the rest of a start). The
# font is the system's DejaVu Sans, as the renderer's own fallback would pick
# it; the atlas is baked again when the font file or the baker changes.
find_file(GEMSPIRE_FONT_FILE NAMES DejaVuSans-Bold.ttf DejaVuSans.ttf
          PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts/TTF NO_DEFAULT_PATH)
add_executable(bake_font_atlas ${CMAKE_SOURCE_DIR}/src/tools/bake_font_atlas.cpp
                               ${CMAKE_SOURCE_DIR}/src/platform/render/gl/font_atlas.cpp)
target_include_directories(bake_font_atlas PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(bake_font_atlas PRIVATE glm::glm PkgConfig::STB)
if(GEMSPIRE_FONT_FILE)
  set(GEMSPIRE_FONT_ATLAS ${CMAKE_BINARY_DIR}/assets/interface_font.atlas)
  add_custom_command(OUTPUT ${GEMSPIRE_FONT_ATLAS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/assets
    COMMAND bake_font_atlas ${GEMSPIRE_FONT_ATLAS} ${GEMSPIRE_FONT_FILE}
    DEPENDS bake_font_atlas ${GEMSPIRE_FONT_FILE}
    COMMENT "Baking the interface font atlas")
  add_custom_target(font_atlas ALL DEPENDS ${GEMSPIRE_FONT_ATLAS})
  add_dependencies(gemspire_gl font_atlas)
  target_compile_definitions(gemspire_gl PRIVATE GEMSPIRE_FONT_ATLAS="${GEMSPIRE_FONT_ATLAS}")
else()
  message(WARNING "DejaVu Sans not found (install fonts-dejavu-core): the interface draws no labels")
endif()
