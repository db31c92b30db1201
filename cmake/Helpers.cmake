# Static library from every .cpp/.h of the calling folder, except the files listed after EXCLUDE.
# One folder is one library: sources in a sub-folder would be left out without a word, so they stop
# the configuration instead.
function(add_glob_library name)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB_RECURSE all_srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(REMOVE_ITEM all_srcs ${srcs})
  if(all_srcs)
    list(JOIN all_srcs "\n  " nested)
    message(FATAL_ERROR "add_glob_library(${name}) takes the files of ${CMAKE_CURRENT_SOURCE_DIR} only; "
                        "move these into it or give them a library of their own:\n  ${nested}")
  endif()
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
endfunction()

# The environment every test runs in: offscreen widgets, sanitizer reports that abort the test, and the
# leak suppressions for the system libraries.
set(TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/.ci/lsan.supp")

# Registers a test executable with ctest under that environment.
function(add_suite_test name target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  add_test(NAME ${name} COMMAND ${target})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TEST_ENVIRONMENT}" LABELS "${ARG_LABELS}"
                                          TIMEOUT ${ARG_TIMEOUT})
endfunction()

# One QtTest executable per tests/<area>/tst_*.cpp, linked with the given libraries.
# A test file may declare extra sources through a sibling folder tst_<name>/ (all its .cpp files).
function(add_area_tests area)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/helpers/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/helpers/*.h)
  foreach(t ${tests})
    get_filename_component(n ${t} NAME_WE)
    file(GLOB extra CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${n}/*.cpp)
    set(target ${area}_${n})
    add_executable(${target} ${t} ${extra} ${helpers})
    target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/helpers
                                                 ${CMAKE_SOURCE_DIR}/tests/common)
    target_link_libraries(${target} PRIVATE Qt5::Test ${ARG_LIBS})
    target_compile_definitions(${target} PRIVATE TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
                                                 TEST_BUILD_DIR="${CMAKE_BINARY_DIR}")
    add_suite_test(${area}/${n} ${target} LABELS ${area} ${ARG_LABELS})
  endforeach()
endfunction()
