# The Windows cross build (toolchain cmake/mingw-w64-x86_64.cmake): GoogleTest built from Debian's
# source package with the cross compiler, the JDK's jni.h with a jni_md.h of our own, and wine as
# the runner of every program the build or ctest starts, with its prefix inside the build folder.
if(NOT WIN32)
  return()
endif()

# Shared libraries are named as on Windows: Zembrix.dll, Fennick.dll, no "lib" prefix.
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_IMPORT_LIBRARY_PREFIX "")

if(CMAKE_CROSSCOMPILING AND ZEMBRIX_WINE)
  set(ZEMBRIX_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env WINEPREFIX=${ZEMBRIX_WINEPREFIX}
    WINEDEBUG=-all ${ZEMBRIX_WINE})
  # The test programs are asked for their tests when ctest starts, not right after each is linked:
  # the build runs no program under wine, so no wine server starts and ends while it runs (a
  # program that reaches a server while it shuts down fails at its start).
  set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
  if(NOT EXISTS ${ZEMBRIX_WINEPREFIX}/system.reg)
    message(STATUS "Creating the wine prefix ${ZEMBRIX_WINEPREFIX}")
    find_program(ZEMBRIX_WINEBOOT wineboot REQUIRED)
    find_program(ZEMBRIX_WINESERVER wineserver REQUIRED)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${ZEMBRIX_WINEPREFIX} WINEDEBUG=-all
      ${ZEMBRIX_WINEBOOT} --init OUTPUT_QUIET ERROR_QUIET)
    # A program that crashes ends at once instead of waiting in wine's debugger.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${ZEMBRIX_WINEPREFIX} WINEDEBUG=-all
      ${ZEMBRIX_WINE} reg delete "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug"
      /v Debugger /f OUTPUT_QUIET ERROR_QUIET)
    # Windows 10's answers, as on the hosts' machines (wine 8 plays Windows 7 unless told otherwise).
    execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${ZEMBRIX_WINEPREFIX} WINEDEBUG=-all
      ${ZEMBRIX_WINE} reg add "HKCU\\Software\\Wine" /v Version /d win10 /f
      OUTPUT_QUIET ERROR_QUIET)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${ZEMBRIX_WINEPREFIX}
      ${ZEMBRIX_WINESERVER} --wait)
  endif()
endif()

if(ZEMBRIX_BUILD_TESTS)
  set(ZEMBRIX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
  if(NOT EXISTS ${ZEMBRIX_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are missing: install Debian's googletest package")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  add_subdirectory(${ZEMBRIX_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # GoogleTest's own build names its targets GTest::gtest, GTest::gtest_main and GTest::gmock.
endif()

# The JNI entry points are compiled and exported; the JDK here is a Linux one, so its jni.h is
# used with a jni_md.h for Windows x64 of our own. The JVM tests stay on Linux.
if(NOT JAVA_HOME AND DEFINED ENV{JAVA_HOME})
  set(JAVA_HOME $ENV{JAVA_HOME})
endif()
if(JAVA_HOME AND EXISTS ${JAVA_HOME}/include/jni.h)
  set(JAVA_INCLUDE_PATH ${JAVA_HOME}/include CACHE PATH "" FORCE)
  set(JAVA_INCLUDE_PATH2 ${PROJECT_SOURCE_DIR}/platform/win/jni CACHE PATH "" FORCE)
endif()
