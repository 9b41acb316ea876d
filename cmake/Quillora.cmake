# One library per source folder: every .cpp in the folder belongs to it, so adding
# a class means adding its two files and nothing else. A folder large enough to be
# sorted names its subfolders after FOLDERS, last; their sources and headers belong to the
# library as if they lay in the folder itself, so an include names the bare header.
function(quillora_library name dir)
  cmake_parse_arguments(PARSE_ARGV 2 _arg "" "" "FOLDERS")
  set(_dirs ${dir})
  foreach(_folder ${_arg_FOLDERS})
    list(APPEND _dirs ${dir}/${_folder})
  endforeach()
  set(_patterns ${_dirs})
  list(TRANSFORM _patterns APPEND /*.cpp)
  file(GLOB _sources CONFIGURE_DEPENDS ${_patterns})
  set(_links ${_arg_UNPARSED_ARGUMENTS})
  if(NOT _sources)
    # A folder that has only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${_dirs})
    if(_links)
      target_link_libraries(${name} INTERFACE ${_links})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${_dirs})
  if(_links)
    target_link_libraries(${name} PUBLIC ${_links})
  endif()
endfunction()

# One GoogleTest program per test folder, every test labelled with the folder's name;
# called from the folder's own CMakeLists.txt.
function(quillora_tests label)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(test_${label} ${_sources})
  target_link_libraries(test_${label} PRIVATE ${ARGN} test_support test_main GTest::gtest Threads::Threads)
  # A test's name is its GoogleTest name: with the parameter's printed value a named case
  # would carry "# GetParam() = <its bytes>" (memory addresses among them, so the name moves
  # from one build to the next) and pad every line of CTest's output to its length.
  gtest_discover_tests(test_${label}
    PROPERTIES LABELS ${label} TIMEOUT 300
    NO_PRETTY_VALUES
    DISCOVERY_TIMEOUT 60)
endfunction()
