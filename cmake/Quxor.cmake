# Build functions shared by every component.
#
#   quxor_component(<target> [CORE|GUI] [LIBS <libs...>] [TEST_LIBS <libs...>]
#                   [TEST_GUI] [PG] [EXCLUDE <files...>])
#
# Builds a static, position-independent library from the *.cpp/*.h files of the
# current folder (not recursive). When the folder has a tests/ subfolder, its
# *.cpp files become one test executable <target>_tests registered with CTest.
# CORE marks a library that must never link QtWidgets (checked at configure end).
# PG: tests whose gtest name contains "Pg" get the label "pg" and need the
# throwaway PostgreSQL fixture; the rest get "unit" (or "gui" with TEST_GUI).

set(QUXOR_TEST_ENV
  "TZ=Europe/Istanbul"
  "LC_ALL=C.UTF-8"
  "QT_QPA_PLATFORM=offscreen"
  "QUXOR_BUILD_DIR=${CMAKE_BINARY_DIR}"
  "QUXOR_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  # Fresh fixture data roots are copies of the first one built (DataRootBuilder).
  "QUXOR_ROOT_CACHE=${CMAKE_BINARY_DIR}/testing/rootcache")
# Suites whose tests take seconds (whole-program walks, web pages, the updater):
# ctest starts them first, so that no core waits on one of them at the end of
# a run without cost data (a fresh clone).
set(QUXOR_SLOW_TESTS "^(WalkTest|EBeyan|Updater|WebMacroPlayer|Crawl[A-Za-z0-9]+/MenuCrawlTest|Engines/[A-Za-z]+CrashTrial|Engines/OfficeLoad)\\.")
# Address file of the run's shared PostgreSQL server (the quxor_pg fixture).
set(QUXOR_PG_INFO "${CMAKE_BINARY_DIR}/pg/info")

function(quxor_target_defaults target)
  # An ignored result of a function that reports failure by it is an error
  # ([[nodiscard]]; a caller that may ignore one says why beside a (void)).
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter -Werror=unused-result)
  target_compile_definitions(${target} PRIVATE
    QUXOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QUXOR_BUILD_DIR="${CMAKE_BINARY_DIR}")
  # Batches of 32: most targets fit one, and every further batch of a target
  # loads the precompiled header and instantiates the same templates again.
  set_target_properties(${target} PROPERTIES
    AUTOMOC ON AUTORCC ON AUTOUIC OFF
    UNITY_BUILD ${QUXOR_UNITY}
    UNITY_BUILD_BATCH_SIZE 32)
  # A class's moc output compiles in its own .cpp's unity batch (DEVELOPERS.md).
  get_target_property(srcs ${target} SOURCES)
  foreach(h IN LISTS srcs)
    if(NOT h MATCHES "\\.h$")
      continue()
    endif()
    get_filename_component(h ${h} ABSOLUTE)
    string(REGEX REPLACE "\\.h$" ".cpp" cpp ${h})
    get_filename_component(name ${h} NAME_WLE)
    if(EXISTS ${cpp})
      file(STRINGS ${h} macro REGEX "^[ \t]*(Q_OBJECT|Q_GADGET|Q_NAMESPACE)([^A-Za-z0-9_]|$)" LIMIT_COUNT 1)
      if(macro)
        file(STRINGS ${cpp} inc REGEX "^#include \"moc_${name}\\.cpp\"" LIMIT_COUNT 1)
        if(NOT inc)
          message(WARNING "${cpp}: end it with #include \"moc_${name}.cpp\" (DEVELOPERS.md)")
        endif()
      endif()
    endif()
  endforeach()
  # That leaves AUTOMOC's own source empty; with the precompiled header it
  # still took a second or more a target.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# One precompiled header per kind for the whole build: every target of a kind
# reuses the header compiled once by a small holder target, instead of
# compiling its own (each took as long as a large source file).
function(quxor_pch target kind)
  if(NOT QUXOR_PCH)
    return()
  endif()
  if(kind STREQUAL "GUI")
    set(header qt_gui.h)
    set(libs Qt6::Core Qt6::Gui Qt6::Widgets)
  elseif(kind STREQUAL "TEST")
    set(header qt_test.h)
    set(libs Qt6::Core GTest::gtest)
  elseif(kind STREQUAL "TEST_GUI")
    # QtTest reads QT_TESTCASE_BUILDDIR and _SOURCEDIR, which Qt6::Test defines
    # per target folder, and QT_NETWORK_LIB, which only some targets have: a
    # header compiled once would be refused by the others. None of the tests
    # uses what those select (QFINDTESTDATA, network toString), so they go.
    set(header qt_test_gui.h)
    set(libs Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Test GTest::gtest)
    set(undefs -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR -UQT_NETWORK_LIB)
    target_compile_options(${target} PRIVATE ${undefs})
  else()
    set(header qt_core.h)
    set(libs Qt6::Core)
  endif()
  string(TOLOWER "quxor_pch_${kind}" holder)
  if(NOT TARGET ${holder})
    set(src ${CMAKE_BINARY_DIR}/pch/${holder}.cpp)
    if(NOT EXISTS ${src})
      file(WRITE ${src} "// Holds the precompiled header ${header}.\n")
    endif()
    add_library(${holder} STATIC ${src})
    quxor_target_defaults(${holder})
    set_target_properties(${holder} PROPERTIES AUTOMOC OFF AUTORCC OFF UNITY_BUILD OFF
                                               POSITION_INDEPENDENT_CODE ON)
    target_link_libraries(${holder} PRIVATE ${libs})
    if(kind MATCHES "^TEST")
      target_compile_options(${holder} PRIVATE -Og)  # as the tests that reuse it
    endif()
    target_compile_options(${holder} PRIVATE ${undefs})
    target_precompile_headers(${holder} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${header})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${holder})
endfunction()

# Registers an existing test executable with CTest.
#
# The environment is not handed to gtest_discover_tests: its PROPERTIES list is
# flattened on the way to set_tests_properties, so ENVIRONMENT would keep only
# its first entry. A small script included after the discovered tests sets it
# on every test by name instead.
function(quxor_register_tests target)
  cmake_parse_arguments(A "GUI;PG" "" "" ${ARGN})
  # Test code compiles in about half the time at -Og than at -O2 and keeps its
  # assertions; the libraries under test build at QUXOR_OPT.
  target_compile_options(${target} PRIVATE -Og)
  if(QUXOR_TEST_PROCESSES AND NOT QUXOR_SANITIZE)
    # Read by gtest_discover_tests: every test command starts with it.
    set_target_properties(${target} PROPERTIES
      CROSSCOMPILING_EMULATOR "$<TARGET_FILE:quxor_test_launcher>;${CMAKE_BINARY_DIR}/testsrv")
    add_dependencies(${target} quxor_test_launcher)
  endif()
  set(label unit)
  if(A_GUI)
    set(label gui)
  endif()
  set(env_script "${CMAKE_CURRENT_BINARY_DIR}/${target}_env.cmake")
  set(content "")
  if(A_PG)
    gtest_discover_tests(${target}
      TEST_FILTER "-*Pg*" TEST_LIST ${target}_plain
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label} TIMEOUT 300)
    gtest_discover_tests(${target}
      TEST_FILTER "*Pg*" TEST_LIST ${target}_pg
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS pg TIMEOUT 300 FIXTURES_REQUIRED quxor_pg)
    set(pg_env ${QUXOR_TEST_ENV} "QUXOR_PG_INFO=${QUXOR_PG_INFO}")
    string(APPEND content
      "if(${target}_pg)\n"
      "  set_tests_properties(\${${target}_pg} PROPERTIES ENVIRONMENT [==[${pg_env}]==])\n"
      "endif()\n")
  else()
    gtest_discover_tests(${target}
      TEST_LIST ${target}_plain
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label} TIMEOUT 300)
  endif()
  string(APPEND content
    "if(${target}_plain)\n"
    "  set_tests_properties(\${${target}_plain} PROPERTIES ENVIRONMENT [==[${QUXOR_TEST_ENV}]==])\n"
    "endif()\n")
  string(APPEND content
    "foreach(t IN LISTS ${target}_plain ${target}_pg)\n"
    "  if(t MATCHES [==[${QUXOR_SLOW_TESTS}]==])\n"
    # A process of their own: start-up is a small part of them, and they
    # start whole programs and web pages that are better not shared.
    "    set_tests_properties(\${t} PROPERTIES COST 1000 ENVIRONMENT_MODIFICATION QUXOR_TEST_SERVER=set:off)\n"
    "  endif()\n"
    "endforeach()\n")
  file(WRITE "${env_script}" "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${env_script}")
endfunction()

function(quxor_component target)
  cmake_parse_arguments(A "CORE;GUI;TEST_GUI;PG" "" "LIBS;TEST_LIBS;EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(ex IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(${target} STATIC ${srcs})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  quxor_target_defaults(${target})
  target_link_libraries(${target} PUBLIC ${A_LIBS})
  if(A_GUI)
    quxor_pch(${target} GUI)
  else()
    quxor_pch(${target} CORE)
  endif()
  if(A_CORE)
    set_property(GLOBAL APPEND PROPERTY QUXOR_CORE_TARGETS ${target})
  endif()

  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB tsrcs CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    if(tsrcs)
      set(t ${target}_tests)
      add_executable(${t} ${tsrcs})
      quxor_target_defaults(${t})
      # Fixtures in anonymous namespaces meet in one unity file; harmless in a test binary.
      target_compile_options(${t} PRIVATE -Wno-subobject-linkage)
      if(A_TEST_GUI)
        target_link_libraries(${t} PRIVATE ${target} ${A_TEST_LIBS} quxor_test_main_gui)
        quxor_pch(${t} TEST_GUI)
      else()
        target_link_libraries(${t} PRIVATE ${target} ${A_TEST_LIBS} quxor_test_main)
        quxor_pch(${t} TEST)
      endif()
      set(reg_args)
      if(A_TEST_GUI)
        list(APPEND reg_args GUI)
      endif()
      if(A_PG)
        list(APPEND reg_args PG)
      endif()
      quxor_register_tests(${t} ${reg_args})
    endif()
  endif()
endfunction()

#   quxor_bench(<target> SOURCES <files...> LIBS <libs...>)
# A Google Benchmark program; bench/run runs it and pairs its benchmarks with
# their raw counterparts by the lines of bench/pairs.
function(quxor_bench target)
  if(NOT QUXOR_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  # Not part of `all`: ./test builds them (target quxor_benchmarks) beside the
  # tests, which need none of them.
  add_executable(${target} EXCLUDE_FROM_ALL ${A_SOURCES})
  quxor_target_defaults(${target})
  target_link_libraries(${target} PRIVATE ${A_LIBS} benchmark::benchmark)
  # bench/run finds every program through the list bench/CMakeLists.txt writes.
  set_property(GLOBAL APPEND PROPERTY QUXOR_BENCH_TARGETS ${target})
endfunction()

function(_quxor_collect_links target out)
  set(seen ${${out}})
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(aliased ${target} ALIASED_TARGET)
  if(aliased)
    set(target ${aliased})
  endif()
  get_target_property(libs ${target} INTERFACE_LINK_LIBRARIES)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(plibs ${target} LINK_LIBRARIES)
    if(plibs)
      list(APPEND libs ${plibs})
    endif()
  endif()
  foreach(l IN LISTS libs)
    if(l AND NOT l IN_LIST seen)
      list(APPEND seen ${l})
      set(${out} ${seen})
      _quxor_collect_links(${l} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Engine apart from windows: a CORE library that reaches QtWidgets is a build error.
# Every library defined under common/ is held to the same rule, whatever its
# kind says: the folder is the widget-free ground floor, and windows of its
# services live in ui/services.
set(QUXOR_WIDGET_LIBS Qt6::Widgets Qt::Widgets Qt6::PrintSupport Qt6::PdfWidgets Qt6::Charts)

function(_quxor_dir_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(s IN LISTS subs)
    _quxor_dir_targets(${s} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(quxor_check_layers)
  get_property(cores GLOBAL PROPERTY QUXOR_CORE_TARGETS)
  foreach(t IN LISTS cores)
    set(all "")
    _quxor_collect_links(${t} all)
    foreach(bad IN LISTS QUXOR_WIDGET_LIBS)
      if(bad IN_LIST all)
        message(FATAL_ERROR "${t} is a core library and must not link ${bad}")
      endif()
    endforeach()
  endforeach()
  _quxor_dir_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(type ${t} TYPE)
    if(NOT dir MATCHES "^${PROJECT_SOURCE_DIR}/common(/|$)" OR NOT type MATCHES "_LIBRARY$")
      continue()
    endif()
    set(all "")
    _quxor_collect_links(${t} all)
    foreach(bad IN LISTS QUXOR_WIDGET_LIBS)
      if(bad IN_LIST all)
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
        message(FATAL_ERROR "${t} (${rel}) links ${bad}: nothing under common/ may reach "
          "QtWidgets; its windows belong in ui/ (ui/services for the services)")
      endif()
    endforeach()
  endforeach()
  # The same rule for the sources: a common/ file that includes a ui/ header
  # would compile only by luck of the include path.
  file(GLOB_RECURSE srcs ${PROJECT_SOURCE_DIR}/common/*.h ${PROJECT_SOURCE_DIR}/common/*.cpp)
  foreach(f IN LISTS srcs)
    file(STRINGS ${f} inc REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]ui/" LIMIT_COUNT 1)
    if(inc)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
      message(FATAL_ERROR "${rel} includes a ui/ header (${inc}): nothing under common/ may")
    endif()
  endforeach()
  # A module never includes another module's windows: what modules share
  # lives in ui/, qxrforms/, reports/, a module's core/ library or the
  # windows a module keeps for its siblings (isl/ortak for both single-entry
  # ledgers).
  get_property(modules GLOBAL PROPERTY QUXOR_MODULE_TARGETS)
  set(mdirs "")
  foreach(m IN LISTS modules)
    get_target_property(d ${m} SOURCE_DIR)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${d})
    list(APPEND mdirs ${rel})
  endforeach()
  foreach(own IN LISTS mdirs)
    file(GLOB_RECURSE srcs ${PROJECT_SOURCE_DIR}/${own}/*.h ${PROJECT_SOURCE_DIR}/${own}/*.cpp)
    list(FILTER srcs EXCLUDE REGEX "/tests/")
    foreach(other IN LISTS mdirs)
      if(other STREQUAL own)
        continue()
      endif()
      set(pat "${other}")  # module folders are plain names
      foreach(f IN LISTS srcs)
        file(STRINGS ${f} inc REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]${pat}/" LIMIT_COUNT 1)
        if(inc AND NOT inc MATCHES "[\"<]${pat}/core/" AND NOT inc MATCHES "[\"<]${pat}/ortak/")
          file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${f})
          message(FATAL_ERROR "${rel} includes another module's window (${inc}); a module includes only "
            "its own windows and the shared ones (ui/services, ui/forms)")
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

# The libraries that build the fixture data roots, for the key of the roots
# kept between test programs: a root is the same in every program linking the
# same builder, and is built again when one of them changes.
function(quxor_root_builder_key)
  if(NOT TARGET quxor_testing_fixtures)
    return()
  endif()
  set(all "")
  _quxor_collect_links(quxor_testing_fixtures all)
  set(files "$<TARGET_FILE:quxor_testing_fixtures>")
  foreach(l IN LISTS all)
    if(TARGET ${l} AND l MATCHES "^quxor_")
      get_target_property(type ${l} TYPE)
      if(type STREQUAL "STATIC_LIBRARY" OR type STREQUAL "SHARED_LIBRARY")
        list(APPEND files "$<TARGET_FILE:${l}>")
      endif()
    endif()
  endforeach()
  list(JOIN files "|" joined)
  set_property(TARGET quxor_testing_fixtures APPEND PROPERTY COMPILE_DEFINITIONS "QUXOR_ROOT_BUILDER_LIBS=\"${joined}\"")
endfunction()

# Module plugins.
#
#   quxor_module(<target> NAME <display name> PROGID <programmatic id>
#                KIND <module kind 2..6> ENTRY <file>
#                [LIBS <libs...>] [TEST_LIBS <libs...>] [OUTPUT_DIR <dir>]
#                [FILE_VERSION <00.00.0000>] [COMPAT_VERSION <00.00.0000>]
#                [EXCLUDE <files...>])
#
# Makes a module of the current folder: every *.cpp/*.h but ENTRY becomes the
# static library <target>_static (linking LIBS), which tests/ (when present)
# link as <target>_tests (gui label); ENTRY, the source with the class that
# implements quxor::ModuleEntry, becomes the plugin <target>, a MODULE library
# in OUTPUT_DIR (default QUXOR_PLUGIN_DIR, the program's plugin folder). The
# entry class reads its metadata with
#   Q_PLUGIN_METADATA(IID QuxorModuleEntry_iid FILE "quxor_module.json")
# and the function writes that file from the same arguments, LIBS included,
# so what the loader reads about a module is what was linked into it.
# Plugins export nothing but their entry: the framework each one carries
# (run state, connection cache, settings cache) stays its own.
set(QUXOR_PLUGIN_DIR ${CMAKE_BINARY_DIR}/modules CACHE INTERNAL "The program's plugin folder")
set(QUXOR_FILE_VERSION "01.00.0700" CACHE STRING "File version of the deliverables (00.00.0000)")

function(quxor_module target)
  cmake_parse_arguments(A "PG"
    "NAME;PROGID;KIND;ENTRY;OUTPUT_DIR;FILE_VERSION;COMPAT_VERSION"
    "LIBS;TEST_LIBS;EXCLUDE" ${ARGN})
  foreach(req NAME PROGID KIND ENTRY)
    if(NOT A_${req})
      message(FATAL_ERROR "quxor_module(${target}): ${req} is required")
    endif()
  endforeach()
  if(NOT A_OUTPUT_DIR)
    set(A_OUTPUT_DIR ${QUXOR_PLUGIN_DIR})
  endif()
  if(NOT A_FILE_VERSION)
    set(A_FILE_VERSION ${QUXOR_FILE_VERSION})
  endif()
  if(NOT A_COMPAT_VERSION)
    set(A_COMPAT_VERSION ${QUXOR_FILE_VERSION})
  endif()
  if(NOT A_FILE_VERSION MATCHES "^[0-9][0-9]\\.[0-9][0-9]\\.[0-9][0-9][0-9][0-9]$")
    message(FATAL_ERROR "quxor_module(${target}): FILE_VERSION must read 00.00.0000")
  endif()

  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
    ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(entry ${CMAKE_CURRENT_SOURCE_DIR}/${A_ENTRY})
  list(REMOVE_ITEM srcs ${entry})
  foreach(ex IN LISTS A_EXCLUDE)
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()

  set(links ${A_LIBS})
  if(srcs)
    set(lib ${target}_static)
    add_library(${lib} STATIC ${srcs})
    set_target_properties(${lib} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    quxor_target_defaults(${lib})
    quxor_pch(${lib} GUI)
    target_link_libraries(${lib} PUBLIC ${A_LIBS})
    set(links ${lib})
  endif()

  set(json_links "")
  foreach(l IN LISTS A_LIBS)
    list(APPEND json_links "\"${l}\"")
  endforeach()
  list(JOIN json_links ", " json_links)
  set(meta_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_meta)
  file(MAKE_DIRECTORY ${meta_dir})
  file(CONFIGURE OUTPUT ${meta_dir}/quxor_module.json CONTENT
"{
  \"Name\": \"${A_NAME}\",
  \"ProgId\": \"${A_PROGID}\",
  \"ModuleKind\": ${A_KIND},
  \"FileVersion\": \"${A_FILE_VERSION}\",
  \"CompatVersion\": \"${A_COMPAT_VERSION}\",
  \"Links\": [${json_links}]
}
" @ONLY)

  add_library(${target} MODULE ${entry})
  quxor_target_defaults(${target})
  target_include_directories(${target} PRIVATE ${meta_dir})
  target_link_libraries(${target} PRIVATE ${links})
  target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL" "LINKER:--no-undefined")
  set_target_properties(${target} PROPERTIES
    PREFIX "" UNITY_BUILD OFF
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${A_OUTPUT_DIR})
  set_property(GLOBAL APPEND PROPERTY QUXOR_MODULE_TARGETS ${target})

  if(srcs AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/tests)
    file(GLOB tsrcs CONFIGURE_DEPENDS
      ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    if(tsrcs)
      set(t ${target}_tests)
      add_executable(${t} ${tsrcs})
      quxor_target_defaults(${t})
      target_compile_options(${t} PRIVATE -Wno-subobject-linkage)
      target_link_libraries(${t} PRIVATE ${lib} ${A_TEST_LIBS} quxor_test_main_gui)
      quxor_pch(${t} TEST_GUI)
      # Tests that load the plugin itself need it built first.
      add_dependencies(${t} ${target})
      if(A_PG)
        quxor_register_tests(${t} GUI PG)
      else()
        quxor_register_tests(${t} GUI)
      endif()
    endif()
  endif()
endfunction()
