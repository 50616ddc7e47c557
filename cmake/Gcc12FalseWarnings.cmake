# GCC 12 at -O2 warns -Wrestrict inside std::string's operator+(const char*, std::string&&) (GCC bug
# 105329, gone in GCC 13). These files meet it; other files and other compilers keep the warning.
if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
        AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13))
  return()
endif()

# Files of a folder that this configuration builds; a source property lives in the folder that made the target.
get_property(tamsel_built_folders DIRECTORY ${PROJECT_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
function(tamsel_quiet_false_restrict folder)
  set(dir ${PROJECT_SOURCE_DIR}/${folder})
  if(NOT dir IN_LIST tamsel_built_folders)
    return()
  endif()
  list(TRANSFORM ARGN PREPEND ${dir}/ OUTPUT_VARIABLE files)
  set_source_files_properties(${files} DIRECTORY ${dir} PROPERTIES COMPILE_OPTIONS -Wno-restrict)
endfunction()

tamsel_quiet_false_restrict(src/cli progress_bar.cpp)
tamsel_quiet_false_restrict(src/engine path_helpers.cpp)
tamsel_quiet_false_restrict(src/settings autostart_command.cpp)
tamsel_quiet_false_restrict(tests/app pump_coalescing_test.cpp)
tamsel_quiet_false_restrict(tests/engine source_list_test.cpp)
tamsel_quiet_false_restrict(tests/faults full_disk_test.cpp kill_test.cpp)
tamsel_quiet_false_restrict(tests/fuse_layer op_counters.cpp)
tamsel_quiet_false_restrict(tests/settings settings_document_read_test.cpp settings_document_save_test.cpp)
tamsel_quiet_false_restrict(tests/ui path_drop_test.cpp)
