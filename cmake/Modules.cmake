# dt_module(NAME DIRS dir... [DEPS target...]): an object library of every
# .cpp below the given folders (relative to the calling folder). Modules
# register their components from static initialisers; object libraries keep
# every one of them in the executables that link the modules (dt_link_modules).
function(dt_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(sources "")
  foreach(dir ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} OBJECT ${sources})
    set(scope PUBLIC)
    dt_warnings(${name})
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} ${scope} ${M_DEPS})
  set_property(GLOBAL APPEND PROPERTY DT_MODULES ${name})
  set_property(GLOBAL PROPERTY DT_DEPS_${name} ${M_DEPS})
endfunction()

function(dt_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local> -Wnon-virtual-dtor
    -Wno-missing-field-initializers)  # designated initialisers leave defaults on purpose
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  if(DT_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Sets OUT to the given modules and every module they depend on; with no
# modules named, all of them.
function(dt_module_closure out)
  get_property(all GLOBAL PROPERTY DT_MODULES)
  set(wanted ${ARGN})
  if(NOT wanted)
    set(wanted ${all})
  endif()
  set(closure "")
  while(wanted)
    list(POP_FRONT wanted m)
    if(m IN_LIST closure OR NOT m IN_LIST all)
      continue()
    endif()
    list(APPEND closure ${m})
    get_property(deps GLOBAL PROPERTY DT_DEPS_${m})
    list(APPEND wanted ${deps})
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

# Links the objects of the given modules and of every module they depend on
# into an executable; with no modules named, all of them.
function(dt_link_modules target)
  dt_module_closure(closure ${ARGN})
  target_link_libraries(${target} PRIVATE ${closure})
endfunction()
