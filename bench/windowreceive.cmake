# The start-up read through the real window, unpaced, with logging as shipped.
add_executable(windowreceive ${CMAKE_CURRENT_LIST_DIR}/windowreceive.cpp)
target_include_directories(windowreceive PRIVATE ${CMAKE_SOURCE_DIR}/tests/mainwindow/helpers)
target_link_libraries(windowreceive PRIVATE editor_mainwindow editor_resources usblink_editor virtualunit)
