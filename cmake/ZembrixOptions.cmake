# Shared compile options for every target of the project.
add_library(zembrix_options INTERFACE)
target_compile_options(zembrix_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wformat=2 -Werror=return-type)
target_include_directories(zembrix_options INTERFACE ${PROJECT_SOURCE_DIR})

if(ZEMBRIX_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
# Fuzz targets are guided by the coverage of the code they reach: instrument every library.
if(ZEMBRIX_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
if(ZEMBRIX_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# zembrix_add_test(name SOURCES ... LIBS ... [LABEL label]): one GoogleTest binary registered
# with ctest; its tests carry the label given (one: test discovery passes on no lists).
function(zembrix_add_test name)
  cmake_parse_arguments(T "" "LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_SOURCES)
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE zembrix_options ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/bin DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 LABELS "${T_LABEL}")
endfunction()

# The product libraries that exist in this tree, lowest layer first, for programs that link all
# of them (benchmarks, fuzz targets).
function(zembrix_product_libraries out)
  set(libs)
  foreach(lib zembrix_foundation zembrix_transport zembrix_qrk)
    if(TARGET ${lib})
      list(APPEND libs ${lib})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
