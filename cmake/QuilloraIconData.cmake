# The run-time data we author ends up in ${QUILLORA_ICON_DATA_DIR} (built by the
# target quillora_icon_data, tools/). Each program folder gets a copy as its
# "icon" folder beside the executable. The reduced build's screen is smaller: its
# folder, ${QUILLORA_REDUCED_ICON_DATA_DIR} (target quillora_reduced_icon_data), is the
# same data with the pictures that fill its screen.
set(QUILLORA_ICON_DATA_DIR ${CMAKE_BINARY_DIR}/data/icon)
set(QUILLORA_REDUCED_ICON_DATA_DIR ${CMAKE_BINARY_DIR}/data/icon-176)

# quillora_copy_icon_data(target folder): whenever target is built, the data is copied into
# "icon" of its program folder out/<folder> (the reduced folder gets the reduced data), also
# when only the data changed. The programs sharing a folder share its one copy step, so no
# two steps write the same files at once. Callable before the data targets are defined.
function(quillora_copy_icon_data target folder)
  set(_copy quillora_icon_${folder})
  if(NOT TARGET ${_copy})
    set(_data quillora_icon_data)
    set(_dir ${QUILLORA_ICON_DATA_DIR})
    if(folder STREQUAL "reduced")
      set(_data quillora_reduced_icon_data)
      set(_dir ${QUILLORA_REDUCED_ICON_DATA_DIR})
    endif()
    add_custom_target(${_copy}
      COMMAND ${CMAKE_COMMAND} -E copy_directory ${_dir} ${CMAKE_BINARY_DIR}/out/${folder}/icon
      VERBATIM)
    add_dependencies(${_copy} ${_data})
  endif()
  add_dependencies(${target} ${_copy})
endfunction()
