# loan_add_test(<name> [GUI] SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [ENVIRONMENT <VAR=value...>])
# Every test runs with the same pinned environment, so no result depends on
# the machine's zone, locale or display. GUI tests get a main() that makes
# the QApplication their widgets need.
set(LOAN_TEST_ENVIRONMENT
  "TZ=Asia/Bangkok"
  "LANG=C.UTF-8"
  "LC_ALL=C.UTF-8"
  "QT_QPA_PLATFORM=offscreen")

function(loan_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;LABELS;ENVIRONMENT" ${ARGN})
  if(T_GUI)
    add_executable(${name} ${T_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/main/gui_main.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} Qt6::Widgets GTest::gtest)
  else()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # The limit only catches a hang: on a loaded machine whose disk syncs
  # slowly, the longest programs under the sanitizers (the typed round trip
  # of every correction screen, the exchange tests) went on passing test
  # after test past ten minutes.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "${LOAN_TEST_ENVIRONMENT};${T_ENVIRONMENT}"
    LABELS "${T_LABELS}"
    TIMEOUT 1200)
endfunction()

# loan_add_postgres_run(<test>): runs a data test's executable once more,
# against the PostgreSQL server that scripts/test starts (LOAN_TEST_PG).
# It has longer to run: each of its tests makes a database of its own on the
# server, which the server drops as the program ends, and on a loaded
# machine each drop waits seconds for the server's checkpoint.
function(loan_add_postgres_run name)
  add_test(NAME ${name}_postgres COMMAND ${name})
  get_test_property(${name} LABELS labels)
  get_test_property(${name} ENVIRONMENT environment)
  set_tests_properties(${name}_postgres PROPERTIES
    ENVIRONMENT "${environment};LOAN_TEST_ENGINE=postgres"
    LABELS "${labels};postgres"
    TIMEOUT 1200)
endfunction()
