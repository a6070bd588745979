# Target helpers: every library and test gets the same warnings, precompiled
# headers and unity build, so the build stays fast as the code grows.

set(OV_PCH_HEADERS
  <QtCore/QString> <QtCore/QList> <QtCore/QByteArray> <QtCore/QHash>
  <atomic> <functional> <memory> <mutex> <string> <vector> <variant>)

function(ov_configure_target target)
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/exports>)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(${target} PRIVATE ${OV_PCH_HEADERS})
  if(OV_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  endif()
endfunction()

# ov_add_library(NAME SOURCES ... LINK ...): a shared library with its
# export header <name_lower>_export.h (macro NAME_EXPORT).
function(ov_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES})
  string(TOLOWER ${name} lower)
  generate_export_header(${name} EXPORT_FILE_NAME ${PROJECT_BINARY_DIR}/exports/${lower}_export.h)
  target_link_libraries(${name} PUBLIC ${ARG_LINK})
  ov_configure_target(${name})
endfunction()

# ov_add_test(NAME SOURCES ... LINK ...): one GoogleTest executable, its
# cases listed to CTest one by one.
function(ov_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main)
  ov_configure_target(${name})
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h> ${PROJECT_SOURCE_DIR}/tests/support/TestPrinters.h)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
