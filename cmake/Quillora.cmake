# One library per source folder: every .cpp in the folder belongs to it, so adding
# a class means adding its two files and nothing else.
function(quillora_library name dir)
  file(GLOB _sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _sources)
    # A folder that has only headers so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${dir})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${dir})
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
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
  gtest_discover_tests(test_${label}
    PROPERTIES LABELS ${label} TIMEOUT 300
    DISCOVERY_TIMEOUT 60)
endfunction()
