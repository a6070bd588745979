# Target helpers: every library and test gets the same warnings, precompiled
# headers and unity build, so the build stays fast as the code grows.

set(OV_PCH_HEADERS
  <QtCore/QString> <QtCore/QList> <QtCore/QByteArray> <QtCore/QHash>
  <atomic> <functional> <memory> <mutex> <string> <vector> <variant>)

# The widget headers are the ones most files of the plug-ins, the shell and
# the widget tests include (the platform layer's windows, the framework's
# forms, the object server): parsing them took 2 to 4 s of each such file.
set(OV_WIDGET_PCH_HEADERS
  <platform/com/ComServer.h> <platform/registry/Registry.h>
  <platform/vcl/AppObjects.h> <platform/vcl/Buttons.h> <platform/vcl/DBFields.h> <platform/vcl/DBLinks.h>
  <platform/vcl/Dialogs.h> <platform/vcl/ExtCtrls.h> <platform/vcl/Grids.h> <platform/vcl/ImgList.h>
  <platform/vcl/Lists.h> <platform/vcl/Menus.h> <platform/vcl/Panels.h> <platform/vcl/Resources.h>
  <platform/vcl/StdCtrls.h> <platform/vcl/Streams.h> <platform/vcl/StringLists.h>
  <foundation/OVDateFunc_UNT.h> <foundation/OVTests_TLB.h> <foundation/OVThreadSafeInterface_CO.h>
  <framework/OVContainerForm_FRM.h> <orvane/server/Server.h>)

# Tests and the shot programs (ov_shot_*) are compiled without optimisation:
# their code is thin calls into the libraries, which keep the build type's,
# and optimising it took over half of the build's time. GCC's collector runs
# every 128 MB of a compile's heap by default; a test's unity file needs up to
# about 700 MB, and collecting only past 1 GB compiles it some 15% faster.
set(OV_UNOPTIMIZED -O0)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND OV_UNOPTIMIZED --param=ggc-min-heapsize=1048576)
endif()

# A test's unity file takes up to about 1.5 GB to compile (2.4 GB with the
# sanitizers): at most one such compile runs per 3 GB of the machine's memory.
cmake_host_system_information(RESULT _ov_memory_mb QUERY TOTAL_PHYSICAL_MEMORY)
math(EXPR _ov_test_compiles "${_ov_memory_mb} / 3072")
if(_ov_test_compiles LESS 1)
  set(_ov_test_compiles 1)
endif()
set_property(GLOBAL APPEND PROPERTY JOB_POOLS ov_test_compile=${_ov_test_compiles})

# The precompiled headers are built once and shared: for libraries, programs,
# tests and the shot programs, each plain and with the widget headers (a
# header of its own for each target would cost a compile and a hundred
# megabytes per target). Each comes from a tiny anchor target, made on first
# use; libraries and programs differ in their position independent code,
# optimised and unoptimised code in their predefined macros, and GCC refuses a
# header made with a macro (Qt Widgets' QT_WIDGETS_LIB) to a file compiled
# without it, so they cannot share one.
function(_ov_pch_anchor anchor)
  if(TARGET ${anchor})
    return()
  endif()
  if(anchor MATCHES "^ov_pch_(widget_)?library$")
    add_library(${anchor} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  else()
    add_executable(${anchor} ${PROJECT_SOURCE_DIR}/cmake/pch_anchor.cpp)
  endif()
  target_link_libraries(${anchor} PRIVATE Qt6::Core)
  set_target_properties(${anchor} PROPERTIES AUTOMOC OFF)
  target_compile_options(${anchor} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(anchor MATCHES "^ov_pch_(test|widget_test|shot)$")
    target_compile_options(${anchor} PRIVATE ${OV_UNOPTIMIZED})
  endif()
  if(anchor STREQUAL "ov_pch_shot" AND NOT OV_BUILD_SHOTS)
    set_target_properties(${anchor} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
  set(headers ${OV_PCH_HEADERS})
  if(anchor MATCHES "test$")
    target_link_libraries(${anchor} PRIVATE GTest::gtest)
    list(APPEND headers <gtest/gtest.h> ${PROJECT_SOURCE_DIR}/tests/support/TestPrinters.h)
  endif()
  if(anchor MATCHES "^ov_pch_widget_")
    target_link_libraries(${anchor} PRIVATE Qt6::Widgets)
    target_include_directories(${anchor} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/exports)
    list(APPEND headers ${OV_WIDGET_PCH_HEADERS})
  endif()
  target_precompile_headers(${anchor} PRIVATE ${headers})
endfunction()

# The shot programs are built with everything unless OV_BUILD_SHOTS is off;
# the target ov_shots builds them all.
function(_ov_add_shot target)
  if(NOT TARGET ov_shots)
    add_custom_target(ov_shots)
  endif()
  add_dependencies(ov_shots ${target})
  if(NOT OV_BUILD_SHOTS)
    set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
  endif()
endfunction()

# Calls function(arguments...) when the current folder has been read to its
# end. A deferred call reads its arguments when it runs: they go in as text.
function(_ov_call_at_folder_end function)
  set(arguments)
  foreach(argument ${ARGN})
    string(APPEND arguments " [[${argument}]]")
  endforeach()
  cmake_language(EVAL CODE "cmake_language(DEFER CALL ${function}${arguments})")
endfunction()

# A library none of whose files (its sources and the headers of their names,
# which moc's scan reads too) declares a class for moc skips that scan and the
# compile of its empty output. Called at the end of the library's folder, so
# that sources added after the library was made are seen too.
function(_ov_skip_moc_without_classes target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  foreach(source ${sources})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${dir})
    get_filename_component(stem ${source} NAME_WLE)
    get_filename_component(folder ${source} DIRECTORY)
    foreach(file ${source} ${folder}/${stem}.h)
      if(EXISTS ${file})
        file(STRINGS ${file} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA" LIMIT_COUNT 1)
        if(hits)
          return()
        endif()
      endif()
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()

# Whether target links a library whose name matches pattern, through any of
# its libraries.
function(_ov_links target pattern out)
  set(queue ${target})
  set(seen)
  while(queue)
    list(POP_FRONT queue item)
    if(NOT item STREQUAL target AND item MATCHES "${pattern}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(NOT TARGET ${item} OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(libraries ${item} ${property})
      if(libraries)
        list(APPEND queue ${libraries})
      endif()
    endforeach()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# A test reuses the widget tests' precompiled header when it links Qt Widgets,
# a library or program when it links the framework (the libraries the widget
# headers belong to define their own export macros, which those headers
# test, so they keep the plain one); else the plain one of its kind. Called
# at the end of the target's folder, so that every library it links is known.
function(_ov_reuse_pch target kind)
  if(kind STREQUAL "test")
    _ov_links(${target} "^Qt6?::Widgets$" widgets)
  else()
    _ov_links(${target} "^OVFramework20$" widgets)
  endif()
  set(anchor ov_pch_${kind})
  if(widgets)
    set(anchor ov_pch_widget_${kind})
  endif()
  _ov_pch_anchor(${anchor})
  target_precompile_headers(${target} REUSE_FROM ${anchor})
endfunction()

# ov_configure_target(target [TEST]): include paths, warnings, the shared
# precompiled header (a tests' one with TEST, the shots' one for ov_shot_*),
# the optimisation and the unity build.
function(ov_configure_target target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  target_include_directories(${target} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/exports>)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  get_target_property(type ${target} TYPE)
  # Classes with Q_OBJECT live in libraries: programs, tests and benchmarks
  # skip moc's scan and the compile of its empty output.
  if(type STREQUAL "EXECUTABLE")
    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  else()
    _ov_call_at_folder_end(_ov_skip_moc_without_classes ${target})
  endif()
  if(ARG_TEST OR target MATCHES "^ov_shot_")
    target_compile_options(${target} PRIVATE ${OV_UNOPTIMIZED})
  endif()
  if(ARG_TEST)
    set_target_properties(${target} PROPERTIES JOB_POOL_COMPILE ov_test_compile)
    _ov_call_at_folder_end(_ov_reuse_pch ${target} test)
  elseif(target MATCHES "^ov_shot_")
    _ov_add_shot(${target})
    _ov_pch_anchor(ov_pch_shot)
    target_precompile_headers(${target} REUSE_FROM ov_pch_shot)
  elseif(type STREQUAL "EXECUTABLE")
    _ov_call_at_folder_end(_ov_reuse_pch ${target} program)
  else()
    _ov_call_at_folder_end(_ov_reuse_pch ${target} library)
  endif()
  if(OV_UNITY_BUILD)
    # A test's files share more headers and optimise nothing: larger batches
    # parse those headers fewer times (a tenth less of the tests' compiles).
    set(batch 16)
    if(ARG_TEST)
      set(batch 32)
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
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

# The databases tests make once and copy (tests/support/DatabaseStore.h) are
# kept here for one CTest run (tests/CMakeLists.txt empties it first).
set(OV_TEST_DATABASE_STORE ${PROJECT_BINARY_DIR}/test-databases)

# ov_add_test(NAME SOURCES ... LINK ...): one GoogleTest executable, its
# cases listed to CTest one by one.
function(ov_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LINK} GTest::gtest GTest::gtest_main)
  ov_configure_target(${name} TEST)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               ENVIRONMENT_MODIFICATION "OV_TEST_DATABASE_STORE=set:${OV_TEST_DATABASE_STORE}"
               FIXTURES_REQUIRED ov_test_database_store)
endfunction()

# Resources: a module's string table, bitmaps and version block compiled in.
#
# ov_add_resources(target [MODULE name] [STRINGS file] [BITMAPS files...]
#                  [WAVES files...] [DESCRIPTION text])
# The string table is a text file of "id<TAB>text" lines; each bitmap is a PNG
# named by its resource name; each wave a PCM ".wav" file, likewise. The module registers itself in the module list
# when loaded. The version block goes into the ELF section ".ov_version", so
# that it can be read from the file without loading it.
#
# ov_add_language_module(target MODULE name LANGUAGE lang [STRINGS file]
#                        [BITMAPS files...] [OUTPUT_DIRECTORY dir])
# builds "<dir>/lang/<name>_<lang>.rcc", the module's resources in another
# language (dir defaults to the program folder, the runtime output directory).

# The build number "YYYYDDDHHMM" (UTC) from the last commit's time, taken when
# CMake configures, so that builds do not rebuild for it.
function(_ov_build_number out)
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_result ERROR_QUIET)
  set(saved_epoch "$ENV{SOURCE_DATE_EPOCH}")
  if(git_result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
    set(ENV{SOURCE_DATE_EPOCH} ${commit_time})
  endif()
  string(TIMESTAMP number "%Y%j%H%M" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved_epoch}")
  set(${out} ${number} PARENT_SCOPE)
endfunction()

# The last commit's short hash, "unknown" outside a repository; taken when
# CMake configures, as the build number.
function(_ov_commit out)
  execute_process(COMMAND git rev-parse --short=12 HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE git_result ERROR_QUIET)
  if(NOT git_result EQUAL 0 OR commit STREQUAL "")
    set(commit "unknown")
  endif()
  set(${out} ${commit} PARENT_SCOPE)
endfunction()

# Writes a .qrc file with the string table as "strings.txt" and each bitmap as
# "bitmaps/<file name>" under the given prefix.
function(_ov_write_qrc qrc prefix strings)
  set(content "<RCC>\n  <qresource prefix=\"${prefix}\">\n")
  if(strings)
    get_filename_component(path ${strings} ABSOLUTE)
    string(APPEND content "    <file alias=\"strings.txt\">${path}</file>\n")
  endif()
  foreach(bitmap ${ARGN})
    get_filename_component(path ${bitmap} ABSOLUTE)
    get_filename_component(name ${bitmap} NAME)
    string(APPEND content "    <file alias=\"bitmaps/${name}\">${path}</file>\n")
  endforeach()
  foreach(wave ${_ov_qrc_waves})
    get_filename_component(path ${wave} ABSOLUTE)
    get_filename_component(name ${wave} NAME)
    string(APPEND content "    <file alias=\"waves/${name}\">${path}</file>\n")
  endforeach()
  string(APPEND content "  </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${qrc} CONTENT "${content}" @ONLY)
endfunction()

function(ov_add_resources target)
  cmake_parse_arguments(ARG "" "MODULE;STRINGS;DESCRIPTION" "BITMAPS;WAVES" ${ARGN})
  if(NOT ARG_MODULE)
    set(ARG_MODULE ${target})
  endif()
  set(_ov_qrc_waves ${ARG_WAVES})
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(is_program true)
  else()
    set(is_program false)
  endif()

  set(root "")
  if(ARG_STRINGS OR ARG_BITMAPS OR ARG_WAVES)
    set(root ":/ov/modules/${ARG_MODULE}")
    _ov_write_qrc(${dir}/${target}.qrc "/ov/modules/${ARG_MODULE}" "${ARG_STRINGS}" ${ARG_BITMAPS})
    qt6_add_resources(qrc_sources ${dir}/${target}.qrc)
    set_source_files_properties(${qrc_sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON SKIP_PRECOMPILE_HEADERS ON)
    target_sources(${target} PRIVATE ${qrc_sources})
  endif()

  set_target_properties(${target} PROPERTIES OV_MODULE_NAME "${ARG_MODULE}" OV_DESCRIPTION "${ARG_DESCRIPTION}")
  ov_add_version_block(${target})
  file(GENERATE OUTPUT ${dir}/${target}_module.cpp CONTENT
"// Generated by ov_add_resources: the module's registration.
#include \"platform/vcl/Resources.h\"

namespace {
const TModuleRegistration registration(QStringLiteral(\"${ARG_MODULE}\"), QStringLiteral(\"${root}\"), ${is_program});
}  // namespace
")
  set_source_files_properties(${dir}/${target}_module.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  target_sources(${target} PRIVATE ${dir}/${target}_module.cpp)
endfunction()

# ov_add_version_block(target): the module's version block (once per target),
# with the project's version and commit; its name and description are the
# target's properties OV_MODULE_NAME (default: the target's name) and
# OV_DESCRIPTION, read when CMake generates, so that ov_add_resources may set
# them later.
function(ov_add_version_block target)
  get_target_property(done ${target} OV_VERSION_BLOCK)
  if(done)
    return()
  endif()
  set_target_properties(${target} PROPERTIES OV_VERSION_BLOCK ON)
  get_target_property(name ${target} OV_MODULE_NAME)
  if(NOT name)
    set_target_properties(${target} PROPERTIES OV_MODULE_NAME ${target})
  endif()
  _ov_build_number(build_number)
  _ov_commit(commit)
  cmake_host_system_information(RESULT host QUERY HOSTNAME)
  set(user "$ENV{USER}")
  set(version "${PROJECT_VERSION}.0")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  file(GENERATE OUTPUT ${dir}/${target}_version.cpp CONTENT
"// Generated by ov_add_version_block: the module's version block.
namespace {
// Keys and values as zero-terminated texts after the magic, an empty key ends.
__attribute__((section(\".ov_version\"), used)) const char kVersionBlock[] =
    \"OVVERSION1\\0\"
    \"CompanyName\\0\" \"Fennmoor\\0\"
    \"FileDescription\\0\" \"$<TARGET_PROPERTY:${target},OV_DESCRIPTION>\\0\"
    \"FileVersion\\0\" \"${version}\\0\"
    \"InternalName\\0\" \"$<TARGET_PROPERTY:${target},OV_MODULE_NAME>\\0\"
    \"LegalCopyright\\0\" \"Fennmoor\\0\"
    \"OriginalFilename\\0\" \"$<TARGET_FILE_NAME:${target}>\\0\"
    \"ProductName\\0\" \"Fennmoor Quorvin\\0\"
    \"ProductVersion\\0\" \"${PROJECT_VERSION}\\0\"
    \"Comments\\0\" \"Commit ${commit}\\0\"
    \"BuildHostName\\0\" \"${host}\\0\"
    \"BuildNumber\\0\" \"${build_number}\\0\"
    \"BuildUserName\\0\" \"${user}\\0\"
    \"\\0\";
}  // namespace
")
  set_source_files_properties(${dir}/${target}_version.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON
                              SKIP_PRECOMPILE_HEADERS ON)
  target_sources(${target} PRIVATE ${dir}/${target}_version.cpp)
endfunction()

function(ov_add_language_module target)
  cmake_parse_arguments(ARG "" "MODULE;LANGUAGE;STRINGS;OUTPUT_DIRECTORY" "BITMAPS" ${ARGN})
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  endif()
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources)
  set(qrc ${dir}/${target}.qrc)
  set(output ${ARG_OUTPUT_DIRECTORY}/lang/${ARG_MODULE}_${ARG_LANGUAGE}.rcc)
  _ov_write_qrc(${qrc} "/" "${ARG_STRINGS}" ${ARG_BITMAPS})
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ARG_OUTPUT_DIRECTORY}/lang
    COMMAND Qt6::rcc -binary ${qrc} -o ${output}
    DEPENDS ${qrc} ${ARG_STRINGS} ${ARG_BITMAPS}
    COMMENT "Language module ${ARG_MODULE}_${ARG_LANGUAGE}.rcc")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
