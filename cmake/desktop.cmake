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
