cmake_minimum_required(VERSION 3.20)
# Fails unless the library's defined dynamic symbols are exactly the C interface, the JNI entry
# points and the members, type information and virtual tables of the client library's public
# classes: the classes that the headers under QRK_DIR mark for export (class VYRQRK_EXPORT Name,
# or a VYRQRK_..._EXCEPTION(Name ...) line). A free function of namespace vyrqrk or an internal
# class that leaks out fails the check, and so does a member named after a Windows A/W macro
# (GetObject, GetUserName, ...) that is not exported under its A name.
#   -DNM=<nm> -DLIBRARY=<file> -DQRK_DIR=<folder>
#   [-DQRK_REQUIRED=<classes with at least one export>] [-DQRK_RENAMED=<names exported as nameA>]
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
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

string(REPLACE "\n" ";" lines "${symbols}")
set(required KvCreateAPI KvDeleteAPI KvCheckAPIVersion)
set(found)
set(classes_found)
foreach(line IN LISTS lines)
  if(line STREQUAL "")
    continue()
  endif()
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
  if(name MATCHES "^(KvCreateAPI|KvDeleteAPI|KvCheckAPIVersion)$")
    list(APPEND found ${name})
  elseif(name MATCHES "^Java_com_korvane_pavo_transcodeservice_TranscodeEngine_")
  # Itanium names in namespace vyrqrk: members (_ZN, _ZNK), thunks (_ZThn<n>_), type
  # information, its name and the virtual table (_ZTI, _ZTS, _ZTV); the class name follows its
  # length.
  elseif(name MATCHES "^_Z(TI|TS|TV|Thn[0-9]+_|Tv[0-9n_]+_)?NK?6vyrqrk([0-9]+)(.*)$")
    string(SUBSTRING "${CMAKE_MATCH_3}" 0 ${CMAKE_MATCH_2} class)
    if(NOT class IN_LIST public)
      message(FATAL_ERROR "exported symbol outside the public classes (${class}): ${line}")
    endif()
    list(APPEND classes_found ${class})
    foreach(renamed IN LISTS QRK_RENAMED)
      string(LENGTH "${renamed}" length)
      if(name MATCHES "${length}${renamed}E")
        message(FATAL_ERROR "${renamed} is exported under its own name, not as ${renamed}A: ${line}")
      endif()
    endforeach()
  else()
    message(FATAL_ERROR "unexpected exported symbol: ${line}")
  endif()
endforeach()
foreach(name IN LISTS required)
  if(NOT name IN_LIST found)
    message(FATAL_ERROR "missing exported symbol: ${name}")
  endif()
endforeach()
foreach(class IN LISTS QRK_REQUIRED)
  if(NOT class IN_LIST classes_found)
    message(FATAL_ERROR "no exported symbol of the public class ${class}")
  endif()
endforeach()
list(REMOVE_DUPLICATES classes_found)
list(LENGTH classes_found class_count)
message(STATUS "exports of ${LIBRARY}: ${found}, the JNI entry points and ${class_count} public classes")
