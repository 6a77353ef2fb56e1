# The browser build (emcmake cmake -DQD_WEB_DEPS=<folder>): the libraries come
# from the folder scripts/web-deps.sh built from Debian's source packages and
# are linked by full path, so emscripten never reaches for its own ports (which
# it would download). The targets carry the names the native build gets from
# pkg-config, so the layers link the same way on both.
if(NOT QD_WEB_DEPS OR NOT EXISTS ${QD_WEB_DEPS}/.complete)
  message(FATAL_ERROR "QD_WEB_DEPS must name the folder scripts/web-deps.sh built (got '${QD_WEB_DEPS}')")
endif()
set(D ${QD_WEB_DEPS})

function(qd_web_target name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${ARGN})
    if(NOT EXISTS ${D}/lib/lib${l}.a)
      message(FATAL_ERROR "the web library ${D}/lib/lib${l}.a is missing; run scripts/web-deps.sh")
    endif()
    list(APPEND libs ${D}/lib/lib${l}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
                        INTERFACE_INCLUDE_DIRECTORIES "${D}/include;${D}/include/SDL2;${D}/include/freetype2")
endfunction()

qd_web_target(PkgConfig::SDL2 SDL2_ttf freetype SDL2_image SDL2_mixer SDL2)
qd_web_target(PkgConfig::VORBIS vorbisfile vorbis ogg)
qd_web_target(PkgConfig::DEPS pugixml zip z sqlite3 crypto)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${D}/include)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)  # one thread: see engine/backend/sdl/web/
set(HTTPLIB_FOUND OFF)
set(QD_HAVE_SERVER OFF)

# What the web build lacks of the C++ library and the system, filled in or
# stubbed (engine/backend/sdl/web/compat), ahead of every other include.
set(QD_WEB_COMPAT ${CMAKE_SOURCE_DIR}/engine/backend/sdl/web/compat)
# Symmetric transfer between coroutines (Routine) is a tail call; browsers
# have run wasm tail calls since 2023 (Chromium 112, Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Pointers, size_t and long are 32 bits wide here: a shift by their width is
# undefined, and the optimiser takes whatever uses it for any value (a widget's
# content key came out as 0), so such a shift stops the build.
add_compile_options(-Werror=shift-count-overflow)
add_compile_options(-isystem ${QD_WEB_COMPAT} "SHELL:-include ${QD_WEB_COMPAT}/WebCompat.h"
                    -I${D}/include -I${D}/include/SDL2 -I${D}/include/freetype2)

# The game as a page's module: quadrop.js and quadrop.wasm; scripts/web.sh
# packs the resource tree and the page around them (packaging/web/).
function(qd_web_program target)
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sFETCH=1 -sFORCE_FILESYSTEM=1 -lidbfs.js -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=2
    # SDL's audio resumes the page's audio at the first tap through these.
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/packaging/web/library-funcs.json
    "-sEXPORTED_RUNTIME_METHODS=[ccall,cwrap,FS,UTF8ToString,addRunDependency,removeRunDependency]"
    "-sEXPORTED_FUNCTIONS=[_main,_qd_web_dump,_qd_web_back,_qd_web_locate,_qd_web_text,_qd_web_frames,_qd_web_rests,_qd_web_paused,_qd_web_request]"
    --pre-js ${CMAKE_SOURCE_DIR}/packaging/web/pre.js)
  set_target_properties(${target} PROPERTIES SUFFIX ".js"
                        LINK_DEPENDS ${CMAKE_SOURCE_DIR}/packaging/web/pre.js)
endfunction()
