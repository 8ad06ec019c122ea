# The tree a host deploys: `cmake --install` (or the CPack archive) lays out, in bin/, the engine
# library beside its plug-in, the stand-ins, the platform layer (Linux) and the demo host, with
# zembrix.jar and (Linux) the reference bridge with its launcher; in include/zembrix/, the
# native host's contract and the client library's exported classes with every header they
# include, under the paths the sources use. Test programs and plug-in variants stay out.

set(ZEMBRIX_INSTALL_BIN bin)
set(ZEMBRIX_INSTALL_INCLUDE include/zembrix)

set(_runtime)
foreach(target Zembrix zembrix_platform WLKTranscodeWrapper zyvLibrary Fennick Strandel Basilon
               Tindal xmogrt zembrix_demo_host)
  if(TARGET ${target})
    # The platform layer is linked into each library on Windows: nothing of it to install there.
    get_target_property(_type ${target} TYPE)
    if(NOT _type STREQUAL STATIC_LIBRARY)
      list(APPEND _runtime ${target})
    endif()
  endif()
endforeach()
# Everything the engine loads sits beside it, on Windows as on Linux; import libraries go to lib/.
install(TARGETS ${_runtime}
  RUNTIME DESTINATION ${ZEMBRIX_INSTALL_BIN}
  LIBRARY DESTINATION ${ZEMBRIX_INSTALL_BIN}
  ARCHIVE DESTINATION lib)

# zembrix_header_closure(out seed...): the seeds and every project header they include, directly
# or not, as paths relative to the source tree. The headers read are configure dependencies, so a
# new include is seen at the next build.
function(zembrix_header_closure out)
  set(done)
  set(todo ${ARGN})
  while(todo)
    list(POP_FRONT todo header)
    if(header IN_LIST done)
      continue()
    endif()
    list(APPEND done ${header})
    set(file ${PROJECT_SOURCE_DIR}/${header})
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    file(STRINGS ${file} includes REGEX "^#include \"[^\"]+\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" included "${line}")
      if(EXISTS ${PROJECT_SOURCE_DIR}/${included})
        list(APPEND todo ${included})
      endif()
    endforeach()
  endwhile()
  list(SORT done)
  set(${out} ${done} PARENT_SCOPE)
endfunction()

# The seeds: the C interface and job object of the native host, the headers of the client
# library that declare exported classes, and its public constants.
file(GLOB _qrk_headers RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/qrk/*/*.h)
set(_seeds engine/ZembrixAPI.h qrk/proxies/QRKConstants.h)
foreach(header IN LISTS _qrk_headers)
  file(STRINGS ${PROJECT_SOURCE_DIR}/${header} exported REGEX "class VYRQRK_EXPORT ")
  if(exported)
    list(APPEND _seeds ${header})
  endif()
endforeach()
zembrix_header_closure(ZEMBRIX_PUBLIC_HEADERS ${_seeds})
foreach(header IN LISTS ZEMBRIX_PUBLIC_HEADERS)
  get_filename_component(dir ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/${header} DESTINATION ${ZEMBRIX_INSTALL_INCLUDE}/${dir})
endforeach()

set(CPACK_PACKAGE_NAME Zembrix)
set(CPACK_PACKAGE_VENDOR Zembrix)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_FILE_NAME Zembrix-${CPACK_PACKAGE_VERSION}-${CMAKE_SYSTEM_NAME})
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
