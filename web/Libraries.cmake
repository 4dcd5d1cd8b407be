# The libraries of the browser build, under the names the native build finds them by, from the prefix
# web/build.sh fills (TOLVANE_WEB_PREFIX). OpenAL is emscripten's own; fontconfig is not needed, the
# page bundles its font.
if(NOT TOLVANE_WEB_PREFIX)
  message(FATAL_ERROR "The browser build needs TOLVANE_WEB_PREFIX: run web/build.sh")
endif()

# The prefix's headers stand where /usr/include does for the native build, header-only libraries included.
include_directories(SYSTEM ${TOLVANE_WEB_PREFIX}/include)

function(tolvane_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;OPTIONS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(files)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND files ${TOLVANE_WEB_PREFIX}/lib/lib${lib}.a)
  endforeach()
  target_include_directories(${name} SYSTEM INTERFACE ${TOLVANE_WEB_PREFIX}/include)
  target_link_libraries(${name} INTERFACE ${files} ${ARG_OPTIONS})
  target_compile_definitions(${name} INTERFACE ${ARG_DEFINES})
endfunction()

tolvane_web_library(PkgConfig::SDL2 LIBS SDL2_ttf SDL2_image SDL2 freetype)
tolvane_web_library(PkgConfig::OPENAL OPTIONS -lopenal)
tolvane_web_library(PkgConfig::VORBISFILE LIBS vorbisfile vorbis ogg)
tolvane_web_library(box2d::box2d LIBS box2d)
tolvane_web_library(OpenSSL::Crypto LIBS crypto)
tolvane_web_library(nlohmann_json::nlohmann_json)
tolvane_web_library(CLI11::CLI11)
# Header-only here: Debian's spdlog uses the fmt library of its own package.
tolvane_web_library(spdlog::spdlog DEFINES SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# Every object of the game is built with exceptions on: emscripten leaves them off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Debian's Python, beside which Debian's fonttools is installed.
find_program(TOLVANE_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# tolvane_web_page(target): links `target` as the page: index.html from web/shell.html, the .js and .wasm,
# and a .data file with the art, the generated sounds (TOLVANE_WEB_SOUNDS) and the font under /assets.
# The font is cut down by fontTools to the characters the game shows (web/font-characters.py).
function(tolvane_web_page target)
  set(stage ${CMAKE_BINARY_DIR}/page-assets)
  file(GLOB_RECURSE art CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
  set(font /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
  set(characters ${CMAKE_BINARY_DIR}/font-characters.txt)
  add_custom_command(OUTPUT ${characters}
    COMMAND ${TOLVANE_DEBIAN_PYTHON} ${CMAKE_SOURCE_DIR}/web/font-characters.py ${CMAKE_SOURCE_DIR}/src > ${characters}
    DEPENDS ${sources} ${CMAKE_SOURCE_DIR}/web/font-characters.py
    COMMENT "Listing the characters the game shows")
  add_custom_command(OUTPUT ${stage}/.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${TOLVANE_WEB_SOUNDS} ${stage}/Sounds
    COMMAND ${CMAKE_COMMAND} -E rm -f ${stage}/Sounds/.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/Fonts
    COMMAND ${TOLVANE_DEBIAN_PYTHON} -m fontTools.subset ${font} --unicodes-file=${characters}
      --output-file=${stage}/Fonts/DejaVuSans-Bold.ttf
    COMMAND ${CMAKE_COMMAND} -E touch ${stage}/.stamp
    DEPENDS ${art} ${TOLVANE_WEB_SOUNDS}/.stamp ${font} ${characters}
    COMMENT "Gathering the page's assets")
  add_custom_target(${target}_assets DEPENDS ${stage}/.stamp)
  add_dependencies(${target} ${target}_assets)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set_target_properties(${target} PROPERTIES SUFFIX ".html"
    LINK_DEPENDS "${web}/shell.html;${web}/page.js;${stage}/.stamp")
  target_link_options(${target} PRIVATE
    # HTML output above -O0 breaks in this emscripten unless the page is left unminified.
    -sMINIFY_HTML=0
    --shell-file ${web}/shell.html
    --pre-js ${web}/page.js
    --preload-file ${stage}@/assets
    --exclude-file ${stage}/.stamp
    -lidbfs.js
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sEXPORTED_FUNCTIONS=_main,_tolvane_state,_tolvane_input,_tolvane_frame_times,_free
    -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString)
endfunction()
