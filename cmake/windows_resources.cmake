# Version resource, and for the program its icon and manifest, from the one
# version of project() in the top CMakeLists.
#   vintrel_windows_resources(TARGET FILE DESCRIPTION [PROGRAM])
set(VINTREL_RESOURCE_DIR ${PROJECT_SOURCE_DIR}/app/resources)
set(VINTREL_COPYRIGHT "Copyright (C) 2026 The Vintrel authors")

function(vintrel_windows_resources target file description)
  cmake_parse_arguments(PARSE_ARGV 3 arg "PROGRAM" "" "")
  set(VINTREL_RESOURCE_FILE ${file})
  get_filename_component(VINTREL_RESOURCE_NAME ${file} NAME_WE)
  set(VINTREL_RESOURCE_DESCRIPTION ${description})
  set(VINTREL_VERSION ${PROJECT_VERSION})
  set(VINTREL_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(VINTREL_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(VINTREL_RESOURCE_EXTRA "")
  if(arg_PROGRAM)
    set(VINTREL_RESOURCE_FILETYPE VFT_APP)
    set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${file}.manifest)
    configure_file(${VINTREL_RESOURCE_DIR}/Vintrel.exe.manifest.in ${manifest} @ONLY)
    # 1 is the icon Explorer shows; manifest 1 (type 24) is read at process start.
    string(CONCAT VINTREL_RESOURCE_EXTRA
      "1 ICON \"${VINTREL_RESOURCE_DIR}/Vintrel.ico\"\n"
      "1 24 \"${manifest}\"\n")
  else()
    set(VINTREL_RESOURCE_FILETYPE VFT_DLL)
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${VINTREL_RESOURCE_NAME}_resources.rc)
  configure_file(${VINTREL_RESOURCE_DIR}/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  if(arg_PROGRAM)
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
      ${VINTREL_RESOURCE_DIR}/Vintrel.ico ${manifest})
  endif()
endfunction()
