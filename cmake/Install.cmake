# The program folder: both executables side by side with "Config.ini", "Firmware" and "file".
set(PROGRAM_DIR .)
if(TARGET editor)
  install(TARGETS editor RUNTIME DESTINATION ${PROGRAM_DIR})
endif()
if(TARGET updater)
  install(TARGETS updater RUNTIME DESTINATION ${PROGRAM_DIR})
endif()
install(FILES ${CMAKE_SOURCE_DIR}/resources/Config.ini DESTINATION ${PROGRAM_DIR})
install(DIRECTORY DESTINATION ${PROGRAM_DIR}/Firmware)
install(DIRECTORY DESTINATION ${PROGRAM_DIR}/file)
if(EXISTS ${CMAKE_SOURCE_DIR}/resources/font/SourceHanSansCN-Regular_0.otf)
  install(FILES ${CMAKE_SOURCE_DIR}/resources/font/SourceHanSansCN-Regular_0.otf
                ${CMAKE_SOURCE_DIR}/resources/font/SourceHanSansCN-Regular_0.LICENSE
          DESTINATION ${PROGRAM_DIR}/font)
endif()
