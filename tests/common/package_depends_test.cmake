# The Debian package's Depends name each package once, at the higher of the
# versions its sources ask for (cmake/ZwPackageDepends.cmake): first the
# merge on a table of relations, then the package's own configuration, read
# as cpack reads it, over the built program and plugins.
#   cmake -DMODULE=<ZwPackageDepends.cmake> -DCONFIG=<ZwCPackProjectConfig.cmake>
#         -DDEPENDS=<ZW_PACKAGE_DEPENDS> -DBINARIES=<files, "|" between> -DWORK=<folder> -P <this>
cmake_minimum_required(VERSION 3.25)
include("${MODULE}")

# merges(<what> <lists>... WANT <Depends written by hand>)
function(merges what)
  cmake_parse_arguments(ARG "" "WANT" "" ${ARGN})
  zw_merge_depends(got ${ARG_UNPARSED_ARGUMENTS})
  if(NOT got STREQUAL ARG_WANT)
    message(SEND_ERROR "${what}:\n  got  '${got}'\n  want '${ARG_WANT}'")
  endif()
endfunction()

merges("the same package in both lists"
  "libssl3 (>= 3.0.0), fonts-noto-cjk" "libc6 (>= 2.34), libssl3 (>= 3.0.0)"
  WANT "libssl3 (>= 3.0.0), fonts-noto-cjk, libc6 (>= 2.34)")
merges("the later list asks more"
  "libssl3 (>= 3.0.0)" "libc6 (>= 2.34), libssl3 (>= 3.0.2)"
  WANT "libssl3 (>= 3.0.2), libc6 (>= 2.34)")
merges("the earlier list asks more"
  "libcurl4 (>= 7.80.0)" "libcurl4 (>= 7.16.2)"
  WANT "libcurl4 (>= 7.80.0)")
merges("versions in dpkg's order, not the text's"
  "libqt6core6 (>= 6.4.0)" "libqt6core6 (>= 6.10.0)"
  WANT "libqt6core6 (>= 6.10.0)")
merges("a tilde sorts before the release"
  "libfoo1 (>= 1.0)" "libfoo1 (>= 1.0~rc1)"
  WANT "libfoo1 (>= 1.0)")
merges("an epoch outweighs the version"
  "libbar2 (>= 1:0.9)" "libbar2 (>= 2.0)"
  WANT "libbar2 (>= 1:0.9)")
merges("a bare name gives way to a version"
  "xdg-utils" "xdg-utils (>= 1.1.3)"
  WANT "xdg-utils (>= 1.1.3)")
merges("a version is kept over a bare name"
  "xdg-utils (>= 1.1.3)" "xdg-utils"
  WANT "xdg-utils (>= 1.1.3)")
merges("a bare name twice"
  "xdg-utils, fonts-noto-cjk" "xdg-utils"
  WANT "xdg-utils, fonts-noto-cjk")
merges("names with plus signs and dots"
  "libstdc++6 (>= 11)" "libstdc++6 (>= 12), libqt6gui6.x (>= 6.4.2)"
  WANT "libstdc++6 (>= 12), libqt6gui6.x (>= 6.4.2)")
merges("an upper bound and an alternative stay as written, once"
  "libbaz (<< 2), dbus-x11 | dbus-user-session"
  "libbaz (<< 2), libbaz (>= 1), dbus-x11 | dbus-user-session"
  WANT "libbaz (<< 2), dbus-x11 | dbus-user-session, libbaz (>= 1)")
merges("a package qualified by its architecture"
  "perl:any (>= 5.32), libc6" "perl:any (>= 5.36)"
  WANT "perl:any (>= 5.36), libc6")
merges("an empty list" "" "libc6 (>= 2.34)" WANT "libc6 (>= 2.34)")

# The package as cpack makes it: the configured Depends and those of the
# built files, merged by the package's own configuration file.

# relations(<out> <Depends>): <out>_names and <out>_versions ("-" for none)
# of the relations a package is named once by (bare, or ">=").
function(relations out depends)
  string(REPLACE "," ";" items "${depends}")
  set(names "")
  set(versions "")
  foreach(item IN LISTS items)
    string(STRIP "${item}" item)
    if(item MATCHES "^([^ ]+)$")
      list(APPEND names "${CMAKE_MATCH_1}")
      list(APPEND versions "-")
    elseif(item MATCHES "^([^ ]+) \\(>= ([^)]+)\\)$")
      list(APPEND names "${CMAKE_MATCH_1}")
      list(APPEND versions "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out}_names "${names}" PARENT_SCOPE)
  set(${out}_versions "${versions}" PARENT_SCOPE)
endfunction()

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${DEPENDS}")
include("${CONFIG}")
set(packaged_text "${CPACK_DEBIAN_PACKAGE_DEPENDS}")
message(STATUS "Depends: ${packaged_text}")
string(REPLACE "|" ";" BINARIES "${BINARIES}")
zw_linked_depends(linked_text "${WORK}" ${BINARIES})
relations(packaged "${packaged_text}")
relations(linked "${linked_text}")
relations(configured "${DEPENDS}")

set(seen "")
foreach(name IN LISTS packaged_names)
  if(name IN_LIST seen)
    message(SEND_ERROR "${name} is named twice: ${packaged_text}")
  endif()
  list(APPEND seen "${name}")
endforeach()

# Every relation of either source is met by the package's: the same
# package, at the same version or a higher one.
foreach(source linked configured)
  foreach(name version IN ZIP_LISTS ${source}_names ${source}_versions)
    list(FIND packaged_names "${name}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${name} (${source}) is missing: ${packaged_text}")
      continue()
    endif()
    list(GET packaged_versions ${at} held)
    if(version STREQUAL "-")
      continue()
    endif()
    execute_process(COMMAND dpkg --compare-versions "${held}" ge "${version}" RESULT_VARIABLE lower)
    if(held STREQUAL "-" OR NOT lower EQUAL 0)
      message(SEND_ERROR "${name} (>= ${version}) (${source}) is not met: ${packaged_text}")
    endif()
  endforeach()
endforeach()
