# Run at build time (cmake -P): hashes the sources of the game's simulation
# (the core platform and the game, as the same rule as the libraries globs
# them) into a header, rewritten only when the hash changes. Native and
# WebAssembly builds of the same sources get the same identity.
#   -DSOURCE_DIR=<checkout> -DOUTPUT=<header> -DSTAMP=<stamp file>
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
     ${SOURCE_DIR}/src/platform/*.cpp ${SOURCE_DIR}/src/platform/*.h
     ${SOURCE_DIR}/src/game/*.cpp ${SOURCE_DIR}/src/game/*.h)
list(FILTER sources EXCLUDE REGEX "^src/platform/(backend/sdl|backend/web|render/gl|audio/openal)/")
list(SORT sources)
set(listing "")
foreach(source ${sources})
  file(SHA256 ${SOURCE_DIR}/${source} digest)
  string(APPEND listing "${source} ${digest}\n")
endforeach()
string(SHA256 identity "${listing}")
string(SUBSTRING ${identity} 0 16 identity)
file(WRITE ${OUTPUT}.new "// Made by cmake/code_identity.cmake: do not edit.\n#define GEMSPIRE_CODE_IDENTITY 0x${identity}ull\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
file(TOUCH ${STAMP})
