# Benchmarks of the edit path, the updater and the running editor; bench/run runs them all.
add_executable(editlatency ${CMAKE_CURRENT_LIST_DIR}/editlatency.cpp)
target_link_libraries(editlatency PRIVATE editor_device usblink_editor virtualunit)

add_executable(updatewrite ${CMAKE_CURRENT_LIST_DIR}/updatewrite.cpp
                           ${CMAKE_SOURCE_DIR}/tests/updater/helpers/containerbuilder.cpp)
target_include_directories(updatewrite PRIVATE ${CMAKE_SOURCE_DIR}/tests/updater/helpers)
target_link_libraries(updatewrite PRIVATE updater_core updater_resources usblink_updater virtualunit)

add_executable(qtbaseline ${CMAKE_CURRENT_LIST_DIR}/qtbaseline.cpp)
target_link_libraries(qtbaseline PRIVATE Qt5::Widgets)
