# The run-time data we author ends up in ${QUILLORA_ICON_DATA_DIR} (built by the
# target quillora_icon_data, tools/). Each program folder gets a copy as its
# "icon" folder beside the executable.
set(QUILLORA_ICON_DATA_DIR ${CMAKE_BINARY_DIR}/data/icon)

# quillora_copy_icon_data(target): after target is built, copy the data into
# "icon" beside its executable. Callable before the data target is defined.
function(quillora_copy_icon_data target)
  add_dependencies(${target} quillora_icon_data)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${QUILLORA_ICON_DATA_DIR} $<TARGET_FILE_DIR:${target}>/icon
    VERBATIM)
endfunction()
