# Per-target defaults, so no directory-wide flags leak between layers.
function(tamsel_target_defaults target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
  if(MSVC)
    # Sources are UTF-8 (the Chinese texts) whatever the machine's code page; /permissive- and
    # /Zc:__cplusplus hold MSVC to the standard the other compilers follow.
    target_compile_options(${target} PRIVATE /W4 /utf-8 /permissive- /Zc:__cplusplus)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  endif()
  if(TAMSEL_SANITIZE)
    if(MSVC)
      # MSVC offers AddressSanitizer only.
      target_compile_options(${target} PUBLIC /fsanitize=address)
    else()
      target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer
                                              -fno-sanitize-recover=undefined)
      target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
  endif()
endfunction()

# One GoogleTest executable per layer, discovered by CTest. Parameterised cases are listed
# under the names their suites give them, not the bytes of their parameters.
#   tamsel_add_test_executable(<target> [TEST_FILTER <gtest filter>] <sources>...)
# TEST_FILTER limits what discovery lists, for cases another CTest test runs.
function(tamsel_add_test_executable target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_FILTER" "")
  add_executable(${target} ${arg_UNPARSED_ARGUMENTS})
  tamsel_target_defaults(${target})
  target_link_libraries(${target} PRIVATE tamsel_test_support GTest::gtest GTest::gtest_main)
  set(filter)
  if(arg_TEST_FILTER)
    set(filter TEST_FILTER ${arg_TEST_FILTER})
  endif()
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES ${filter} PROPERTIES TIMEOUT 300)
endfunction()
