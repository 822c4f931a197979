# The Debian package's Depends, made in one place: the packages of the
# libraries the packaged files link (dpkg-shlibdeps over them) merged with
# the packages needed besides (ZW_PACKAGE_DEPENDS: the libraries the program
# opens itself, the certificate authorities, the fonts, the link opener). A
# package both lists name (libssl3: the program links its libcrypto and opens
# its libssl) is named once, at the higher of the two versions; CPack alone
# would join the two lists as they are. Used by the package's CPack configuration
# (ZwCPackProjectConfig.cmake.in) and by tests/common/package_depends_test.cmake.

# zw_merge_depends(<out> <relations>...)
# Each argument is one relation or a comma-separated list of them
# ("libssl3 (>= 3.0.0), libc6 (>= 2.34)"). A package named bare or with ">="
# is kept once, at its highest ">=" version in dpkg's order (epochs, "~");
# any other relation (an alternative "a | b", "<<", "=") is kept as it is,
# once. The order is that of first mention. <out> is comma-separated.
function(zw_merge_depends out)
  # Parallel lists: the package (or the whole relation, for one kept as it
  # is) and its version ("-": none; "=": a relation kept as it is).
  set(keys "")
  set(versions "")
  foreach(group IN LISTS ARGN)
    string(REPLACE "," ";" relations "${group}")
    foreach(relation IN LISTS relations)
      string(STRIP "${relation}" relation)
      if(relation STREQUAL "")
        continue()
      endif()
      if(relation MATCHES "^([a-z0-9][a-z0-9+.-]*(:[a-z0-9-]+)?)( *\\(>= *([^ )]+) *\\))?$")
        set(key "${CMAKE_MATCH_1}")
        set(version "${CMAKE_MATCH_4}")
        if(version STREQUAL "")
          set(version "-")
        endif()
      else()
        set(key "${relation}")
        set(version "=")
      endif()
      list(FIND keys "${key}" at)
      if(at EQUAL -1)
        list(APPEND keys "${key}")
        list(APPEND versions "${version}")
        continue()
      endif()
      list(GET versions ${at} held)
      if(version STREQUAL "-" OR version STREQUAL "=" OR held STREQUAL version)
        continue()
      endif()
      if(NOT held STREQUAL "-")
        execute_process(COMMAND dpkg --compare-versions "${version}" gt "${held}"
                        RESULT_VARIABLE newer)
        if(NOT newer EQUAL 0)
          continue()
        endif()
      endif()
      list(REMOVE_AT versions ${at})
      list(INSERT versions ${at} "${version}")
    endforeach()
  endforeach()

  set(merged "")
  foreach(key version IN ZIP_LISTS keys versions)
    if(version STREQUAL "-" OR version STREQUAL "=")
      list(APPEND merged "${key}")
    else()
      list(APPEND merged "${key} (>= ${version})")
    endif()
  endforeach()
  list(JOIN merged ", " merged)
  set(${out} "${merged}" PARENT_SCOPE)
endfunction()

# zw_linked_depends(<out> <work folder> <files>...)
# The packages of the libraries `files` link, as dpkg-shlibdeps gives them
# (each at the version of the newest function taken from it). It runs in
# `work folder`, which it needs to hold an empty debian/control.
function(zw_linked_depends out work)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "package dependencies: ${file} is not built yet")
    endif()
  endforeach()
  file(MAKE_DIRECTORY "${work}/debian")
  file(WRITE "${work}/debian/control" "")
  # --ignore-missing-info, as CPack's own scan: a library no package ships
  # gives no dependency rather than no package.
  execute_process(COMMAND dpkg-shlibdeps --ignore-missing-info -O ${ARGN}
                  WORKING_DIRECTORY "${work}"
                  OUTPUT_VARIABLE output
                  ERROR_VARIABLE errors
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "package dependencies: dpkg-shlibdeps failed: ${errors}")
  endif()
  if(NOT output MATCHES "shlibs:Depends=([^\n]*)")
    message(FATAL_ERROR "package dependencies: no Depends from dpkg-shlibdeps: ${output}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
