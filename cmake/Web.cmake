# The web build (emscripten, WebGL 2): Debian's header-only libraries are
# copied into the build tree (the host's /usr/include must not be on the
# compiler's path, it holds the host's libc), stb's implementations are built
# here, and Bullet comes from tools/build-web-bullet.sh, built once into the
# build folder. Single-threaded: the worker pool and the file writer run
# their work inline, so the page needs no special server headers.
set(DT_WEB ON)
add_compile_options(-fexceptions)  # the loaders catch the JSON parser's errors
add_link_options(-fexceptions)

set(DT_WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
foreach(dir glm nlohmann CLI stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: tools/install-deps.sh installs it")
  endif()
  file(COPY /usr/include/${dir} DESTINATION ${DT_WEB_INCLUDE})
endforeach()

function(dt_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${L_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${L_LIBS}")
endfunction()

add_library(dt_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/web/StbImplementations.c)
target_include_directories(dt_stb SYSTEM PRIVATE ${DT_WEB_INCLUDE}/stb)
dt_web_library(glm::glm INCLUDES ${DT_WEB_INCLUDE})
dt_web_library(nlohmann_json::nlohmann_json INCLUDES ${DT_WEB_INCLUDE})
dt_web_library(CLI11::CLI11 INCLUDES ${DT_WEB_INCLUDE})
dt_web_library(PkgConfig::STB INCLUDES ${DT_WEB_INCLUDE}/stb LIBS dt_stb)
dt_web_library(Threads::Threads)  # no threads: nothing to link
# Sound goes through emscripten's OpenAL over WebAudio.
dt_web_library(OpenAL::OpenAL LIBS -lopenal)

set(DT_WEB_BULLET ${CMAKE_BINARY_DIR}/bullet)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/tools/build-web-bullet.sh ${DT_WEB_BULLET} RESULT_VARIABLE bullet_failed)
if(bullet_failed)
  message(FATAL_ERROR "tools/build-web-bullet.sh could not build Bullet into ${DT_WEB_BULLET}")
endif()
set(BULLET_INCLUDE_DIRS ${DT_WEB_BULLET}/include/bullet)
set(BULLET_LIBRARIES "")
foreach(lib BulletDynamics BulletCollision LinearMath)
  list(APPEND BULLET_LIBRARIES ${DT_WEB_BULLET}/lib/lib${lib}.a)
endforeach()
