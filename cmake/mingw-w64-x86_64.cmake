# Cross build of the Windows x64 libraries with Debian's mingw-w64 (gcc, posix thread model, so
# that std::thread and std::mutex are there). The C and C++ run-times and winpthread are linked
# statically: the DLLs and programs need nothing beside them but the system's own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZEMBRIX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZEMBRIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZEMBRIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${ZEMBRIX_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${ZEMBRIX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# Programs built here run under wine (tests, test discovery, the demo host).
find_program(ZEMBRIX_WINE wine)
if(ZEMBRIX_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${ZEMBRIX_WINE})
endif()
