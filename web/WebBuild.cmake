# The browser build: configured with Emscripten's toolchain (emcmake), from the
# same sources as the desktop. ./play --web runs all of it:
#   tools/web/build-deps.sh st        (the libraries, once, into build-web/deps)
#   emcmake cmake -S . -B build-web/st -DGALLEYS_WEB_DEPS=build-web/deps/st/prefix
#   cmake --build build-web/st
# GALLEYS_WEB_THREADS=ON makes the build for cross-origin isolated pages: the
# worker pool (the sea's evaluation) runs on Web Workers; its libraries are the
# "mt" variant, built with -pthread.
set(GALLEYS_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps/st/prefix" CACHE PATH
  "Prefix of the libraries built for the web (tools/web/build-deps.sh)")
option(GALLEYS_WEB_THREADS "Worker threads on Web Workers (needs a cross-origin isolated page)" OFF)
set(GALLEYS_BENCH OFF CACHE BOOL "" FORCE)
set(GALLEYS_TESTS OFF CACHE BOOL "" FORCE)
set(GALLEYS_STRESS OFF CACHE BOOL "" FORCE)

if(NOT EXISTS "${GALLEYS_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in ${GALLEYS_WEB_DEPS}: run tools/web/build-deps.sh first")
endif()

# The archives link whole (their components register from static
# initialisers); CMake knows no such feature for Emscripten by itself.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# C++ exceptions carry data errors to the callback boundary, as on a desktop.
set(web_flags -fexceptions)
if(GALLEYS_WEB_THREADS)
  list(APPEND web_flags -pthread)
endif()
add_compile_options(${web_flags})
add_link_options(${web_flags})

set(D "${GALLEYS_WEB_DEPS}")
add_library(galleys_libraries INTERFACE)
# The libraries are system headers here as on a desktop: their own warnings are not ours.
target_include_directories(galleys_libraries SYSTEM INTERFACE
  ${D}/include/SDL2 ${D}/include ${D}/include/freetype2 ${D}/include/libxml2 ${D}/include/imgui
  ${D}/include/bullet ${D}/include/libpng16 ${D}/include/harfbuzz ${D}/include/fribidi)
# The Dear ImGui back end speaks OpenGL ES 3 here.
target_compile_definitions(galleys_libraries INTERFACE IMGUI_IMPL_OPENGL_ES3)
target_link_libraries(galleys_libraries INTERFACE
  ${D}/lib/libSDL2_ttf.a ${D}/lib/libharfbuzz.a ${D}/lib/libfribidi.a ${D}/lib/libfreetype.a ${D}/lib/libSDL2_mixer.a ${D}/lib/libvorbisfile.a
  ${D}/lib/libvorbis.a ${D}/lib/libogg.a ${D}/lib/libSDL2_image.a ${D}/lib/libpng16.a ${D}/lib/libSDL2.a
  ${D}/lib/libassimp.a ${D}/lib/libminizip.a ${D}/lib/libBulletDynamics.a ${D}/lib/libBulletCollision.a ${D}/lib/libLinearMath.a
  ${D}/lib/libxml2.a ${D}/lib/libsqlite3.a ${D}/lib/libimgui.a ${D}/lib/libdeflate.a ${D}/lib/libz.a)

# The page: galleys.html (web/shell.html) with galleys.js, galleys.wasm and the
# content package galleys.data; the music stays out of the package, as files
# under music/, fetched when a scene first plays them (web/pre.js).
function(galleys_web_page target)
  set(out ${CMAKE_BINARY_DIR})
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFULL_ES3=1
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=256MB -sTOTAL_STACK=1MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sMINIFY_HTML=0
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ccall,cwrap,UTF8ToString,addRunDependency,removeRunDependency]
    -sEXPORTED_FUNCTIONS=[_main,_malloc,_free]
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library.js"
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
    "SHELL:--pre-js ${out}/content.js")
  if(GALLEYS_WEB_THREADS)
    # The pool's workers start with the page, so the sea's first hand-over
    # does not wait for the browser to spin one up.
    target_link_options(${target} PRIVATE -sPTHREAD_POOL_SIZE=4 -Wno-pthreads-mem-growth)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/pre.js ${out}/content.js
    ${CMAKE_SOURCE_DIR}/web/library.js)

  file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
  find_program(FILE_PACKAGER NAMES file_packager file_packager.py
    PATHS /usr/share/emscripten/tools ${EMSCRIPTEN_ROOT_PATH}/tools NO_DEFAULT_PATH)
  if(NOT FILE_PACKAGER)
    set(FILE_PACKAGER /usr/share/emscripten/tools/file_packager.py)
  endif()
  add_custom_command(OUTPUT ${out}/galleys.data ${out}/content.js
    COMMAND python3 ${CMAKE_SOURCE_DIR}/web/package_content.py ${CMAKE_SOURCE_DIR}/content ${out}
      ${FILE_PACKAGER}
    DEPENDS ${content_files} ${CMAKE_SOURCE_DIR}/web/package_content.py
    COMMENT "Packing the content for the page")
  add_custom_target(galleys_web_content DEPENDS ${out}/galleys.data ${out}/content.js)
  add_dependencies(${target} galleys_web_content)
endfunction()
