# zw_add_test(<name> LABEL <label> SOURCES <files...> LIBS <targets...>
#             [ALONE <suites...>] [ENVIRONMENT <VAR=value...>] [TIMEOUT <s>])
# One GoogleTest program, registered with CTest under the label. A suite
# named in ALONE runs in a process of its own (a test of what a fresh process
# does), registered as <name>_<suite>; the program's own run leaves it out.
function(zw_add_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;ALONE" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
  # Shared test helpers are included by their path below tests/.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  # A guard against a hang, not a measure of speed: a fully busy machine
  # runs a program several times slower than a quiet one.
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 900)
  endif()
  set(excluded "")
  foreach(suite ${ARG_ALONE})
    zw_register_test(${name}_${suite} ${name} "--gtest_filter=${suite}.*")
    list(APPEND excluded "${suite}.*")
  endforeach()
  set(filter "")
  if(excluded)
    list(JOIN excluded ":" excluded)
    set(filter "--gtest_filter=-${excluded}")
  endif()
  zw_register_test(${name} ${name} "${filter}")
endfunction()

# The CTest entry of one run of a test program (zw_add_test's arguments are
# in scope). The developer test switch is on (ZW_LOOPBACK_HTTP=1): the local
# test network the tests start serves plain http on 127.0.0.1; a test of
# what the switch refuses turns it off itself.
macro(zw_register_test test program filter)
  add_test(NAME ${test} COMMAND ${program} ${filter})
  set_tests_properties(${test} PROPERTIES
    LABELS "${ARG_LABEL}"
    TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "ZW_SOURCE_DIR=${PROJECT_SOURCE_DIR};ZW_LOOPBACK_HTTP=1;${ARG_ENVIRONMENT}")
endmacro()

# zw_add_bench(<name> SOURCES <files...> LIBS <targets...>)
function(zw_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
endfunction()

# zw_add_fuzzer(<name> SOURCES <files...> LIBS <targets...>)
function(zw_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()

# The Qt application (app/): one library per folder group, each compiled with
# the shared precompiled header of Qt and nlohmann-json (built once, in
# zw_app_pch, and reused), and tests that run without a display.

# zw_add_app_library(<name> [CORE] LIBS <targets...>)
# The library of the folder it is called in, with every file below it: as
# under src/, a folder of app/ is one library. CORE: QtCore only, no widgets.
# Include app headers by their path below app/ ("frame/defines/translations.h").
function(zw_add_app_library name)
  cmake_parse_arguments(ARG "CORE" "" "LIBS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
                                              ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  zw_fast_moc(${name})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/app)
  zw_app_level(${name} "${ARG_CORE}")
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# zw_add_app_plugin(<name> INTERFACE <header> LIBS <targets...>)
# A plugin the program loads when first needed ("<name>.so" beside the
# program in the build tree): every file of the folder it is called in, the
# interface header it shares with the wallet, linked to LIBS alone.
function(zw_add_app_plugin name)
  cmake_parse_arguments(ARG "" "INTERFACE" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} MODULE ${sources} ${PROJECT_SOURCE_DIR}/app/${ARG_INTERFACE})
  zw_fast_moc(${name})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/app)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# zw_install_binary(<target> <destination>)
# Installs the program or a plugin of it. The Debian package's Depends are
# made from the libraries of every file installed this way (the global
# property ZW_PACKAGED_BINARIES; cmake/ZwPackageDepends.cmake).
function(zw_install_binary target destination)
  install(TARGETS ${target} RUNTIME DESTINATION ${destination} LIBRARY DESTINATION ${destination})
  set_property(GLOBAL APPEND PROPERTY ZW_PACKAGED_BINARIES "$<TARGET_FILE:${target}>")
endfunction()

# Links `target` to its level's Qt libraries and precompiled header.
function(zw_app_level target core)
  if(core)
    target_link_libraries(${target} PUBLIC zw_app_core)
    target_precompile_headers(${target} REUSE_FROM zw_app_pch_core)
  else()
    target_link_libraries(${target} PUBLIC zw_app_qt)
    target_precompile_headers(${target} REUSE_FROM zw_app_pch)
  endif()
endfunction()

# zw_add_app_test(<name> [CORE | XVFB] SOURCES <files...> LIBS <targets...>
#                 [ALONE <suites...>] [ENVIRONMENT <VAR=value...>])
# A GoogleTest binary of the label "app" whose main() starts a QApplication
# (CORE: a QCoreApplication) on the offscreen platform, so widgets, event
# loops and coroutines work without a display. XVFB: on an Xvfb display the
# binary starts for itself, for what needs a real one (the browser engine).
function(zw_add_app_test name)
  cmake_parse_arguments(ARG "CORE;XVFB" "TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;ALONE" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 900)
  endif()
  set(support ${PROJECT_SOURCE_DIR}/tests/app/support)
  if(ARG_XVFB)
    set(main ${support}/xvfb_test_main.cpp ${support}/xvfb_display.cpp)
    set(platform "")
  else()
    set(main ${support}/qt_test_main.cpp)
    set(platform "QT_QPA_PLATFORM=offscreen")
  endif()
  zw_add_test(${name} LABEL app TIMEOUT ${ARG_TIMEOUT}
    SOURCES ${main} ${ARG_SOURCES}
    LIBS zw_app_test_support Qt6::Test ${ARG_LIBS}
    ALONE ${ARG_ALONE}
    ENVIRONMENT ${platform} ${ARG_ENVIRONMENT})
  # No test source declares a QObject of its own (their fakes live in
  # support libraries), so the tests need no moc step.
  zw_app_level(${name} "${ARG_CORE}")
endfunction()

# The libraries of src/ and app/ as the include check sees them (written to
# `file` at configure time): each library's folders, the headers it lists
# itself, and every library it links directly or through another one. A
# library owns its folder and all below it, or the folders its ZW_DIRS
# property names.
function(zw_write_library_manifest file)
  # Only the folders this configuration added: the core-only build (no
  # application, as for the fuzz targets) has no app/.
  get_property(added DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  set(pending "")
  foreach(root src app)
    if(${PROJECT_SOURCE_DIR}/${root} IN_LIST added)
      list(APPEND pending ${PROJECT_SOURCE_DIR}/${root})
    endif()
  endforeach()
  set(libraries "")
  while(pending)
    list(POP_FRONT pending dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      if(target MATCHES "^zw_" AND type MATCHES "^(STATIC|SHARED|MODULE)_LIBRARY$")
        list(APPEND libraries ${target})
      endif()
    endforeach()
  endwhile()

  set(text "set(ZW_LIBRARIES ${libraries})\n")
  foreach(library ${libraries})
    get_target_property(dirs ${library} ZW_DIRS)
    set(recursive OFF)
    if(NOT dirs)
      get_target_property(dirs ${library} SOURCE_DIR)
      set(recursive ON)
    endif()
    get_target_property(sourceDir ${library} SOURCE_DIR)
    get_target_property(sources ${library} SOURCES)
    set(headers "")
    foreach(source ${sources})
      if(source MATCHES "\\.h$")
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${sourceDir})
        list(APPEND headers ${source})
      endif()
    endforeach()
    # Everything it links, directly or through another library of the tree.
    set(linked "")
    set(queue ${library})
    while(queue)
      list(POP_FRONT queue current)
      get_target_property(direct ${current} LINK_LIBRARIES)
      foreach(other ${direct})
        if(other IN_LIST libraries AND NOT other IN_LIST linked)
          list(APPEND linked ${other})
          list(APPEND queue ${other})
        endif()
      endforeach()
    endwhile()
    string(APPEND text "set(ZW_DIRS_${library} \"${dirs}\")\n"
                       "set(ZW_RECURSIVE_${library} ${recursive})\n"
                       "set(ZW_HEADERS_${library} \"${headers}\")\n"
                       "set(ZW_LINKS_${library} \"${linked}\")\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}")
endfunction()

# Runs moc through cmake/zw-moc.in for `target` (AUTOMOC), so it does not
# walk the compiler's own include folders.
function(zw_fast_moc target)
  set(wrapper ${PROJECT_BINARY_DIR}/zw-moc)
  get_target_property(ZW_REAL_MOC Qt6::moc IMPORTED_LOCATION)
  list(JOIN CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES ":" ZW_MOC_DROPPED_DIRS)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/zw-moc.in ${wrapper} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                  WORLD_READ WORLD_EXECUTE)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTOMOC_EXECUTABLE ${wrapper})
endfunction()
