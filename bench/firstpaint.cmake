# Preloaded by editor_idle.sh: the time of a program's first picture on the X server.
add_library(firstpaintprobe MODULE ${CMAKE_CURRENT_LIST_DIR}/firstpaintprobe.cpp)
target_link_libraries(firstpaintprobe PRIVATE ${CMAKE_DL_LIBS})
