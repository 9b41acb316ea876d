# The run-time data we author ends up in ${QUILLORA_ICON_DATA_DIR} (built by the
# target quillora_icon_data, tools/). Each program folder gets a copy as its
# "icon" folder beside the executable. The reduced build's screen is smaller: its
# folder, ${QUILLORA_REDUCED_ICON_DATA_DIR} (target quillora_reduced_icon_data), is the
# same data with the pictures that fill its screen.
set(QUILLORA_ICON_DATA_DIR ${CMAKE_BINARY_DIR}/data/icon)
set(QUILLORA_REDUCED_ICON_DATA_DIR ${CMAKE_BINARY_DIR}/data/icon-176)

# quillora_copy_icon_data(target [reduced]): after target is built, copy the data into
# "icon" beside its executable. Callable before the data target is defined.
function(quillora_copy_icon_data target)
  set(_data quillora_icon_data)
  set(_dir ${QUILLORA_ICON_DATA_DIR})
  if("reduced" IN_LIST ARGN)
    set(_data quillora_reduced_icon_data)
    set(_dir ${QUILLORA_REDUCED_ICON_DATA_DIR})
  endif()
  add_dependencies(${target} ${_data})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${_dir} $<TARGET_FILE_DIR:${target}>/icon
    VERBATIM)
endfunction()
