# The packages of the libraries the program opens itself at run time, as
# Debian dependencies ("libcurl4 (>= 7.80.0), libssl3 (>= 3.0.0)"), read
# from the one list of them, kRuntimeLibraries in
# src/common/runtime_libraries.h: the package's dependency scan sees only
# linked libraries. Sets ZW_RUNTIME_LIBRARY_DEPENDS.
set(zw_runtime_list ${PROJECT_SOURCE_DIR}/src/common/runtime_libraries.h)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${zw_runtime_list})
set(zw_entry_regex "^ *\\{\"([^\"]+)\", \"([^\"]+)\", \"([^\"]+)\"\\},$")
file(STRINGS ${zw_runtime_list} zw_runtime_entries REGEX "${zw_entry_regex}")
set(ZW_RUNTIME_LIBRARY_DEPENDS "")
foreach(entry IN LISTS zw_runtime_entries)
  string(REGEX REPLACE "${zw_entry_regex}" "\\2 (>= \\3)" dependency "${entry}")
  list(APPEND ZW_RUNTIME_LIBRARY_DEPENDS "${dependency}")
endforeach()
if(NOT ZW_RUNTIME_LIBRARY_DEPENDS)
  message(FATAL_ERROR "no entry of kRuntimeLibraries read from ${zw_runtime_list}")
endif()
list(JOIN ZW_RUNTIME_LIBRARY_DEPENDS ", " ZW_RUNTIME_LIBRARY_DEPENDS)
