# The run-time data we author ends up in ${QUILLORA_ICON_DATA_DIR} (built by the
# target quillora_icon_data, tools/). Each program folder gets a copy as its
# "icon" folder beside the executable. The reduced build's screen is smaller: its
# folder, ${QUILLORA_REDUCED_ICON_DATA_DIR} (target quillora_reduced_icon_data), is the
# same data with the pictures that fill its screen.
set(QUILLORA_ICON_DATA_DIR ${CMAKE_BINARY_DIR}/data/icon)
set(QUILLORA_REDUCED_ICON_DATA_DIR ${CMAKE_BINARY_DIR}/data/icon-176)

# quillora_copy_icon_data(target [reduced]): after target is built, copy the data into
# "icon" beside its executable, on every build. Callable before the data target is defined.
function(quillora_copy_icon_data target)
  set(_data quillora_icon_data)
  set(_dir ${QUILLORA_ICON_DATA_DIR})
  if("reduced" IN_LIST ARGN)
    set(_data quillora_reduced_icon_data)
    set(_dir ${QUILLORA_REDUCED_ICON_DATA_DIR})
  endif()
  add_dependencies(${target} ${_data})
  # A target of its own that runs on every build: a changed text table or picture reaches
  # the program folder even when the program itself is not linked again.
  add_custom_target(${target}_icon ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${_dir} $<TARGET_FILE_DIR:${target}>/icon
    VERBATIM)
  add_dependencies(${target}_icon ${target} ${_data})
  # Programs that share a folder (a reader and its updater) copy one after the other.
  get_target_property(_folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  string(MAKE_C_IDENTIFIER "${_folder}" _key)
  get_property(_before GLOBAL PROPERTY quillora_icon_copy_${_key})
  if(_before)
    add_dependencies(${target}_icon ${_before})
  endif()
  set_property(GLOBAL PROPERTY quillora_icon_copy_${_key} ${target}_icon)
endfunction()
