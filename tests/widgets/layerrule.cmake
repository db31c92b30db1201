# The layer rule: pages and widgets read the image and the catalogue, but never queue a command or touch
# the link, and the library both programs share reaches neither. Fails when a file in CHECK_DIRS
# includes, directly or through the headers found in HEADER_DIRS, the send thread, the receive worker,
# the command queue or a link header.
#   cmake -DCHECK_DIRS=a;b -DHEADER_DIRS=c;d -P layerrule.cmake
cmake_minimum_required(VERSION 3.25)
set(forbidden usbsendthread.h usbreceivethread.h sqqueue.h mylibusb.h hidapi.h libusb.h)

set(known "")
foreach(dir ${HEADER_DIRS})
  file(GLOB headers ${dir}/*.h)
  foreach(h ${headers})
    get_filename_component(name ${h} NAME)
    set(path_${name} ${h})
    list(APPEND known ${name})
  endforeach()
endforeach()

# The included file names of one file, without their folders.
function(included_names file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  set(names "")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" inc "${line}")
    get_filename_component(name ${inc} NAME)
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

set(violations 0)
foreach(dir ${CHECK_DIRS})
  file(GLOB sources ${dir}/*.cpp ${dir}/*.h)
  list(SORT sources)
  foreach(src ${sources})
    # Breadth-first over the project's headers; each header once.
    set(queue ${src})
    set(seen "")
    while(queue)
      list(POP_FRONT queue current)
      included_names(${current} names)
      foreach(name ${names})
        if(name IN_LIST forbidden)
          file(RELATIVE_PATH shown ${CMAKE_CURRENT_LIST_DIR}/../.. ${src})
          get_filename_component(via ${current} NAME)
          message("layer rule: ${shown} includes ${name} (through ${via})")
          math(EXPR violations "${violations} + 1")
        elseif(name IN_LIST known AND NOT name IN_LIST seen)
          list(APPEND seen ${name})
          list(APPEND queue ${path_${name}})
        endif()
      endforeach()
    endwhile()
  endforeach()
endforeach()

if(violations GREATER 0)
  message(FATAL_ERROR "layer rule: ${violations} include(s) of the send thread, the receive worker, "
                      "the command queue or the link in pages, widgets or the shared library")
endif()
