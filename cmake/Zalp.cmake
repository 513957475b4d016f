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
