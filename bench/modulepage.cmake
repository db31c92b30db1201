# The module page of the real window: knob to wire against the paced virtual unit, and the page rebuild.
add_executable(modulepage ${CMAKE_CURRENT_LIST_DIR}/modulepage.cpp)
target_include_directories(modulepage PRIVATE ${CMAKE_SOURCE_DIR}/tests/mainwindow/helpers)
target_link_libraries(modulepage PRIVATE editor_mainwindow editor_resources usblink_editor virtualunit Qt5::Test)
