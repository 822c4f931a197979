# cmake -DROOTS=<folder>[,<folder>...] -P CheckFailureLogging.cmake
# Fails, naming each file and statement, when a failure's message is handed
# to logPrint or logAlways directly (what() or failureMessage() among the
# arguments): caught failures reach the log through logCaughtFailure alone,
# which redacts them.
if(NOT ROOTS)
  message(FATAL_ERROR "ROOTS is not set")
endif()
string(REPLACE "," ";" roots "${ROOTS}")
# Statements end at ";", which a CMake list would split at: they are marked
# with a character C++ sources do not hold, and a call is matched within one.
string(ASCII 1 stop)
set(found "")
foreach(root ${roots})
  file(GLOB_RECURSE files "${root}/*.h" "${root}/*.cpp")
  foreach(file ${files})
    file(READ "${file}" content)
    string(REPLACE ";" "${stop}" content "${content}")
    string(REPLACE "\n" " " content "${content}")
    string(REGEX MATCHALL "log(Print|Always)\\([^${stop}]*(what\\(\\)|failureMessage\\()[^${stop}]*"
           calls "${content}")
    if(calls)
      file(RELATIVE_PATH rel "${root}" "${file}")
      foreach(call IN LISTS calls)
        string(REGEX REPLACE " +" " " call "${call}")
        list(APPEND found "${rel}: ${call}")
      endforeach()
    endif()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " listing)
  message(FATAL_ERROR "failures logged without logCaughtFailure:\n  ${listing}")
endif()
message(STATUS "every failure is logged through logCaughtFailure")
