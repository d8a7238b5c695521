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
  "QUXOR_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

function(quxor_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_compile_definitions(${target} PRIVATE
    QUXOR_SOURCE_DIR="${CMAKE_SOURCE_DIR}" QUXOR_BUILD_DIR="${CMAKE_BINARY_DIR}")
  set_target_properties(${target} PROPERTIES
    AUTOMOC ON AUTORCC ON AUTOUIC OFF
    UNITY_BUILD ${QUXOR_UNITY}
    UNITY_BUILD_BATCH_SIZE 16)
endfunction()

function(quxor_pch target kind)
  if(NOT QUXOR_PCH)
    return()
  endif()
  if(kind STREQUAL "GUI")
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/qt_gui.h)
  elseif(kind STREQUAL "TEST")
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/qt_test.h)
  elseif(kind STREQUAL "TEST_GUI")
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/qt_test_gui.h)
  else()
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/qt_core.h)
  endif()
endfunction()

# Registers an existing test executable with CTest.
function(quxor_register_tests target)
  cmake_parse_arguments(A "GUI;PG" "" "" ${ARGN})
  set(label unit)
  if(A_GUI)
    set(label gui)
  endif()
  if(A_PG)
    gtest_discover_tests(${target}
      TEST_FILTER "-*Pg*"
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label} TIMEOUT 300 ENVIRONMENT "${QUXOR_TEST_ENV}")
    gtest_discover_tests(${target}
      TEST_FILTER "*Pg*"
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS pg TIMEOUT 300 FIXTURES_REQUIRED quxor_pg
                 ENVIRONMENT "${QUXOR_TEST_ENV};QUXOR_PG_INFO=${CMAKE_BINARY_DIR}/pg/info")
  else()
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
      PROPERTIES LABELS ${label} TIMEOUT 300 ENVIRONMENT "${QUXOR_TEST_ENV}")
  endif()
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
function(quxor_bench target)
  if(NOT QUXOR_BENCH)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  quxor_target_defaults(${target})
  target_link_libraries(${target} PRIVATE ${A_LIBS} benchmark::benchmark)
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
function(quxor_check_layers)
  get_property(cores GLOBAL PROPERTY QUXOR_CORE_TARGETS)
  foreach(t IN LISTS cores)
    set(all "")
    _quxor_collect_links(${t} all)
    foreach(bad Qt6::Widgets Qt::Widgets Qt6::PrintSupport Qt6::PdfWidgets Qt6::Charts)
      if(bad IN_LIST all)
        message(FATAL_ERROR "${t} is a core library and must not link ${bad}")
      endif()
    endforeach()
  endforeach()
endfunction()
