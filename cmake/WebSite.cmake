# The web build's site, in the build folder's site/: the game (dinothaw.js,
# .wasm, and .data with the assets and the font packed), the page, the web
# app manifest, its icons and the service worker that keeps it all offline.
set(DT_SITE ${CMAKE_BINARY_DIR}/site)
add_executable(dinothaw ${PROJECT_SOURCE_DIR}/app/BrowserMain.cpp ${PROJECT_SOURCE_DIR}/app/BrowserRunner.cpp)
target_link_libraries(dinothaw PRIVATE dt_app dt_render_gl)
dt_link_modules(dinothaw)
dt_warnings(dinothaw)
# Sound, once there is an audio module, goes through emscripten's OpenAL.
if(TARGET dt_audio)
  target_link_options(dinothaw PRIVATE -lopenal)
endif()
target_link_options(dinothaw PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sEXPORTED_RUNTIME_METHODS=ccall,FS -sEXPORTED_FUNCTIONS=_main
  -lidbfs.js -lhtml5
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${DT_DEFAULT_FONT}@${DT_DEFAULT_FONT}")
set_target_properties(dinothaw PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${DT_SITE})
# The packed assets change without any source changing.
file(GLOB_RECURSE packed_assets CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
set_property(TARGET dinothaw APPEND PROPERTY LINK_DEPENDS ${packed_assets})

# The page and its companions. The service worker's cache is named after a
# hash of the build, so a new build replaces the old cache.
file(GLOB site_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/web/*)
add_custom_command(TARGET dinothaw POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSITE=${DT_SITE} -DSOURCE=${PROJECT_SOURCE_DIR}/web
          -P ${PROJECT_SOURCE_DIR}/cmake/web/MakeSite.cmake
  DEPENDS ${site_files} VERBATIM)
