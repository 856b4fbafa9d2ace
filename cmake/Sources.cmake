# The repository root, also when a separate project (fuzz/) includes this file.
get_filename_component(MORVA_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# Each folder's sources are globbed so that new files need no CMake edit.
function(morva_sources out_var)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${out_var} ${files} PARENT_SCOPE)
endfunction()

# A static library of the folders' sources (a folder not yet filled gets an empty unit).
function(morva_library name)
  morva_sources(srcs ${ARGN})
  if(NOT srcs)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "// no sources yet\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${MORVA_ROOT}/src)
endfunction()
