cmake_minimum_required(VERSION 3.20)
# Fails unless the library's exported symbols are exactly the C interface (REQUIRED, each of
# them), names matching ALLOWED (the JNI entry points) and, with QRK_DIR, the members, type
# information, virtual tables and thunks of the client library's public classes: those that the
# headers under QRK_DIR mark for export (class VYRQRK_EXPORT Name, or a line
# VYRQRK_..._EXCEPTION(Name ...)). A free function of namespace vyrqrk or an internal class that
# leaks out fails the check, and so does a member named after a Windows A/W macro (QRK_RENAMED:
# GetObject, GetUserName, ...) that is exported under its own name rather than its A name.
# QRK_REQUIRED names public classes that must show at least one export.
# A shared object's exports are its defined dynamic symbols (nm -D); a DLL's, its export table
# (objdump -p), where the dllexport marks alone decide.
#   -DLIBRARY=<file> -DREQUIRED=<a;b;c> -DALLOWED=<regex> and -DNM=<nm> or -DOBJDUMP=<objdump>
#   [-DQRK_DIR=<folder> -DQRK_REQUIRED=<classes> -DQRK_RENAMED=<names>] [-DCAUGHT_TYPES=ON]
if(OBJDUMP)
  execute_process(COMMAND ${OBJDUMP} -p ${LIBRARY} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "objdump failed on ${LIBRARY}")
  endif()
  # The name table: lines "\t[   n] name" after "[Ordinal/Name Pointer] Table".
  string(FIND "${dump}" "[Ordinal/Name Pointer] Table" start)
  set(names)
  if(NOT start EQUAL -1)
    string(SUBSTRING "${dump}" ${start} -1 table)
    string(REPLACE "\n" ";" lines "${table}")
    list(REMOVE_AT lines 0)
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^\t\\[ *[0-9]+\\] (.+)$")
        break()
      endif()
      list(APPEND names "${CMAKE_MATCH_1}")
    endforeach()
  endif()
else()
  execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "nm failed on ${LIBRARY}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  set(names)
  foreach(line IN LISTS lines)
    if(NOT line STREQUAL "")
      string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
      list(APPEND names "${name}")
    endif()
  endforeach()
endif()

set(public)
if(QRK_DIR)
  file(GLOB_RECURSE headers ${QRK_DIR}/*.h)
  foreach(header IN LISTS headers)
    # Read whole: a macro line's closing backslash would join list items of file(STRINGS).
    file(READ ${header} text)
    string(REGEX MATCHALL "class VYRQRK_EXPORT [A-Za-z0-9_]+" marked "${text}")
    string(REGEX MATCHALL "\nVYRQRK_[A-Z_]*EXCEPTION[A-Z_]*\\([A-Za-z0-9_]+" declared "${text}")
    foreach(match IN LISTS marked declared)
      string(REGEX REPLACE "^.*[ (]" "" class "${match}")
      list(APPEND public ${class})
    endforeach()
  endforeach()
  list(REMOVE_ITEM public Name)
  list(REMOVE_DUPLICATES public)
endif()

set(found)
set(caught)
set(classes_found)
foreach(name IN LISTS names)
  if(name IN_LIST REQUIRED)
    list(APPEND found ${name})
  # Itanium names in namespace vyrqrk: members (_ZN, _ZNK), thunks (_ZThn<n>_, _ZTv...), type
  # information, its name and the virtual table (_ZTI, _ZTS, _ZTV); the class name follows its
  # length.
  elseif(QRK_DIR AND name MATCHES "^_Z(TI|TS|TV|Thn[0-9]+_|Tv[0-9n_]+_)?NK?6vyrqrk([0-9]+)(.*)$")
    string(SUBSTRING "${CMAKE_MATCH_3}" 0 ${CMAKE_MATCH_2} class)
    if(class IN_LIST public)
      list(APPEND classes_found ${class})
    elseif(CAUGHT_TYPES AND name MATCHES "^_ZTI")
      list(APPEND caught ${name})
    else()
      message(FATAL_ERROR "exported symbol outside the public classes (${class}): ${name}")
    endif()
    foreach(renamed IN LISTS QRK_RENAMED)
      string(LENGTH "${renamed}" length)
      if(name MATCHES "${length}${renamed}E")
        message(FATAL_ERROR "${renamed} is exported under its own name, not as ${renamed}A: ${name}")
      endif()
    endforeach()
  # With CAUGHT_TYPES (mingw-w64's g++): the type information alone of a class of ours that an
  # exported member throws or catches, which that compiler exports with the member.
  elseif(CAUGHT_TYPES AND name MATCHES "^_ZTIN3Vyr[0-9]+[A-Za-z0-9_]+E$")
    list(APPEND caught ${name})
  elseif(NOT ALLOWED OR NOT name MATCHES "${ALLOWED}")
    message(FATAL_ERROR "unexpected exported symbol: ${name}")
  endif()
endforeach()
foreach(name IN LISTS REQUIRED)
  if(NOT name IN_LIST found)
    message(FATAL_ERROR "missing exported symbol: ${name}")
  endif()
endforeach()
foreach(class IN LISTS QRK_REQUIRED)
  if(NOT class IN_LIST classes_found)
    message(FATAL_ERROR "no exported symbol of the public class ${class}")
  endif()
endforeach()
list(LENGTH names count)
list(REMOVE_DUPLICATES classes_found)
list(LENGTH classes_found class_count)
message(STATUS "exports of ${LIBRARY}: ${count} symbols, among them ${found} and those of "
               "${class_count} public client-library classes")
if(caught)
  message(STATUS "type information of thrown or caught classes: ${caught}")
endif()
