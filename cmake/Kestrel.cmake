# Helpers shared by every folder of the build.

# kv_add_library(<name> <sources...> [DEPS <targets...>])
# A static library for one subsystem folder; includes are rooted at src/.
function(kv_add_library name)
  cmake_parse_arguments(L "" "" "DEPS" ${ARGN})
  add_library(${name} STATIC ${L_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_DEPS})
endfunction()

# kv_add_test(<name> SOURCES <files...> LIBS <targets...> [QT|ENGINE] [LABELS <labels...>])
# One test executable, run by CTest. QT tests get a QApplication on the
# offscreen platform (see tests/support/qt_test_main.cpp); ENGINE tests also
# get the program's page scheme for the real HTML engine.
function(kv_add_test name)
  cmake_parse_arguments(T "QT;ENGINE" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_ENGINE)
    target_link_libraries(${name} PRIVATE kv_test_enginemain)
  elseif(T_QT)
    target_link_libraries(${name} PRIVATE kv_test_qtmain)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(env "QT_QPA_PLATFORM=offscreen;KESTREL_SOURCE_DIR=${PROJECT_SOURCE_DIR};KESTREL_BINARY_DIR=${PROJECT_BINARY_DIR}")
  if(KESTREL_SANITIZE)
    # The HTML engine's own library frees some objects with a sized delete of
    # a base type; that is inside the engine, not ours, so that one check is off.
    # Allocations are traced by the full unwinder: the quick one stops at a
    # system library's frame without frame pointers, so a leak inside a
    # suppressed library showed with no frame the suppressions could name.
    list(APPEND env "ASAN_OPTIONS=new_delete_type_mismatch=0:fast_unwind_on_malloc=0"
                    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp")
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${T_TIMEOUT}
    LABELS "${T_LABELS}"
    ENVIRONMENT "${env}")
endfunction()
