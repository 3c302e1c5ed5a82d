file(REMOVE_RECURSE
  "CMakeFiles/view_tests.dir/level_view_test.cpp.o"
  "CMakeFiles/view_tests.dir/level_view_test.cpp.o.d"
  "CMakeFiles/view_tests.dir/support/display_capture_x11.cpp.o"
  "CMakeFiles/view_tests.dir/support/display_capture_x11.cpp.o.d"
  "view_tests"
  "view_tests.pdb"
  "view_tests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/view_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
