# The window under a unit that reports once per millisecond.
add_executable(reportflood ${CMAKE_CURRENT_LIST_DIR}/reportflood.cpp)
target_include_directories(reportflood PRIVATE ${CMAKE_SOURCE_DIR}/tests/mainwindow/helpers)
target_link_libraries(reportflood PRIVATE editor_mainwindow editor_resources usblink_editor virtualunit)
