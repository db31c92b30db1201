# The start-up read of the whole unit against the virtual unit, paced and unpaced.
add_executable(startup_read ${CMAKE_CURRENT_LIST_DIR}/startup_read.cpp)
target_link_libraries(startup_read PRIVATE editor_device usblink_editor virtualunit)
