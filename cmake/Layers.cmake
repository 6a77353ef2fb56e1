# The layers of the system, lowest first: one library per folder. DEPS names
# the layers right below that a layer builds on; a layer may include headers
# of its own folder and of every layer it reaches through DEPS, nothing else.
# The build and scripts/check_layers.cmake both read this table.
#
#   qd_layer(<name> DIRS <folders>... | FILES <path stems>...
#            [DEPS <layers>...] [LIBS <external targets>...] [SDL_DIR <folder>]
#            [EXCLUDE <sources of programs>...] [WINDOW <sources of the window>...])
#
# Adding a folder is one line here, e.g.
#   qd_layer(widgets DIRS widgets DEPS framework)
# Component types register themselves from static initialisers, so every
# layer is an object library whose objects all go into each program.
# The browser build (emscripten) takes the fetch client of the web back end
# instead of the curl one; the native build leaves the web back end out.
if(EMSCRIPTEN)
  set(QD_ENGINE_EXCLUDE engine/http/HttpClient.cpp)
else()
  file(GLOB QD_ENGINE_EXCLUDE RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/engine/backend/sdl/web/*.cpp)
endif()
# The window and its browser loop are the window front end (qd_link_window).
qd_layer(engine DIRS engine SDL_DIR engine/backend/sdl EXCLUDE ${QD_ENGINE_EXCLUDE}
         WINDOW engine/backend/sdl/SdlWindowApp.cpp engine/backend/sdl/web/WebLoop.cpp
         LIBS PkgConfig::DEPS PkgConfig::VORBIS nlohmann_json::nlohmann_json Threads::Threads)
qd_layer(toolkit DIRS toolkit DEPS engine)
# Logging, options and stateless helpers everything uses: a folder of their
# own inside framework/, which they are part of by name.
qd_layer(base DIRS framework/base DEPS toolkit)
qd_layer(data DIRS data DEPS base)
# The game-server client returns typed results and shows nothing: what the
# player sees of them (message boxes, scene changes) is the framework's.
qd_layer(network DIRS network DEPS data)
qd_layer(framework DIRS framework DEPS data network)
qd_layer(widgets DIRS widgets DEPS framework)
# The stand-ins of the outside services need only the engine; the services
# that use them also talk to the game server and show its messages.
qd_layer(platform DIRS platform DEPS engine)
qd_layer(services DIRS services DEPS platform framework)
# The rules of the board as a value: no engine, toolkit or services below it.
qd_layer(boardcore DIRS board/core LIBS nlohmann_json::nlohmann_json)
# The board's views on the engine and the toolkit alone: what they ask of the
# game (sounds, haptics, template lookup) goes through board/BoardFeedback.h.
qd_layer(board DIRS board DEPS toolkit boardcore)
qd_layer(game DIRS game DEPS board services)
# The widget gallery's components are the program's: only app/ includes them.
qd_layer(app DIRS app DEPS game widgets EXCLUDE app/main.cpp)
