# Project-wide helpers for libraries, tests and the SQL boundary check.

set(ZALP_WARNINGS -Wall -Wextra -Wno-unused-parameter)
set_property(GLOBAL PROPERTY ZALP_LIBRARIES "")

# zalp_library(<name> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# One library per folder; the folder's parent is on the include path, so headers are
# included as "platform/data/Query.h", "core/Dm.h" and so on.
function(zalp_library name)
  cmake_parse_arguments(Z "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${Z_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${ZALP_WARNINGS})
  target_link_libraries(${name} PUBLIC ${Z_PUBLIC_LIBS} PRIVATE ${Z_PRIVATE_LIBS})
  set_property(GLOBAL APPEND PROPERTY ZALP_LIBRARIES ${name})
endfunction()

# zalp_test(<name> SOURCES ... LIBS ...)
# One GoogleTest executable per folder; every test runs offscreen against its own
# copy of the template database.
function(zalp_test name)
  cmake_parse_arguments(Z "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${Z_SOURCES})
  target_compile_options(${name} PRIVATE ${ZALP_WARNINGS})
  target_link_libraries(${name} PRIVATE ${Z_LIBS} zalp_test_main GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZALP_TEST_TMP=${CMAKE_BINARY_DIR}/testtmp"
    TEST_PREFIX "${name}.")
endfunction()

# Only the data layer may talk to Qt SQL: every other library goes through platform/data.
function(zalp_check_sql_boundary)
  get_property(libs GLOBAL PROPERTY ZALP_LIBRARIES)
  foreach(lib ${libs})
    if(lib STREQUAL "platform_data")
      continue()
    endif()
    get_target_property(deps ${lib} LINK_LIBRARIES)
    if(deps AND ("Qt6::Sql" IN_LIST deps OR "Qt::Sql" IN_LIST deps))
      message(FATAL_ERROR "${lib} links Qt6::Sql; only platform_data may do so")
    endif()
    get_target_property(srcs ${lib} SOURCES)
    get_target_property(srcdir ${lib} SOURCE_DIR)
    foreach(src ${srcs})
      if(NOT IS_ABSOLUTE ${src})
        set(src ${srcdir}/${src})
      endif()
      if(EXISTS ${src})
        file(STRINGS ${src} hits REGEX "#[ ]*include[ ]*[<\"]Q(Sql|tSql)")
        if(hits)
          message(FATAL_ERROR "${src} includes Qt SQL headers; only platform/data may do so")
        endif()
      endif()
    endforeach()
  endforeach()
endfunction()

# zalp_bench(<name> SOURCES ... LIBS ...): built by the `bench` target, never run by the tests.
function(zalp_bench name)
  cmake_parse_arguments(Z "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} EXCLUDE_FROM_ALL ${Z_SOURCES})
  target_compile_options(${name} PRIVATE ${ZALP_WARNINGS})
  target_link_libraries(${name} PRIVATE ${Z_LIBS} benchmark::benchmark)
  add_dependencies(bench ${name})
endfunction()

# zalp_schema(<order> <file>): a schema script of this folder (tables, generators, procedures,
# triggers). A new per-year database runs every script in ascending <order> (layout order:
# platform 0xx, core 1xx, common 2xx, security 3xx, shell 4xx, rules 5xx, registers 6xx,
# budget 7xx, ...). The scripts are built into the `zalp_schema` resource library as
# ":/schema/<order>-<folder>-<name>".
# zalp_demo_data(<order> <file>): rows for the demo database and the test template only.
function(zalp_schema order file)
  _zalp_add_script(schema ${order} ${file})
endfunction()
function(zalp_demo_data order file)
  _zalp_add_script(demo ${order} ${file})
endfunction()
function(_zalp_add_script kind order file)
  get_filename_component(abs ${file} ABSOLUTE)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" folder "${rel}")
  get_filename_component(fname ${file} NAME)
  set_property(GLOBAL APPEND PROPERTY ZALP_SCRIPT_FILES "${abs}")
  set_property(GLOBAL APPEND PROPERTY ZALP_SCRIPT_ALIASES "${kind}/${order}-${folder}-${fname}")
endfunction()

# Called once at the top, after every folder: gathers all scripts into one resource library.
function(zalp_finish_schema)
  get_property(files GLOBAL PROPERTY ZALP_SCRIPT_FILES)
  get_property(aliases GLOBAL PROPERTY ZALP_SCRIPT_ALIASES)
  add_library(zalp_schema STATIC ${PROJECT_SOURCE_DIR}/cmake/schema_anchor.cpp)
  if(files)
    list(LENGTH files n)
    math(EXPR last "${n} - 1")
    foreach(i RANGE ${last})
      list(GET files ${i} f)
      list(GET aliases ${i} a)
      set_source_files_properties(${f} PROPERTIES QT_RESOURCE_ALIAS ${a})
    endforeach()
    qt_add_resources(zalp_schema "zalp_schema_scripts" PREFIX "/" FILES ${files})
  endif()
  target_link_libraries(zalp_schema PUBLIC Qt6::Core)
endfunction()
