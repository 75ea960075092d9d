# The desktop part: SDL2 window and input, OpenGL (through libepoxy) renderer,
# OpenAL Soft sound, SDL haptics. Everything under src/platform/backend/sdl/
# belongs here and nowhere else, so the core libraries stay free of
# desktop-only calls (a browser build links its own backend instead).
find_package(SDL2 REQUIRED)
find_package(OpenAL REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

file(GLOB_RECURSE DESKTOP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/backend/sdl/*.cpp)
add_library(gemspire_desktop STATIC ${DESKTOP_SOURCES})
target_link_libraries(gemspire_desktop PUBLIC gemspire_platform SDL2::SDL2 PkgConfig::EPOXY OpenAL::OpenAL PkgConfig::STB)

target_link_libraries(gemspire PRIVATE gemspire_desktop)
target_compile_definitions(gemspire PRIVATE GEMSPIRE_HAS_DESKTOP=1)

# The desktop tests and the render benchmark are made by the folders'
# own rules (tests/desktop -> test_desktop, bench/render_bench.cpp ->
# render_bench); they are defined after this file is read, so link them at
# the end of the configuration.
function(gemspire_link_desktop_users)
  foreach(t test_desktop render_bench)
    if(TARGET ${t})
      target_link_libraries(${t} PRIVATE gemspire_desktop)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL gemspire_link_desktop_users)
