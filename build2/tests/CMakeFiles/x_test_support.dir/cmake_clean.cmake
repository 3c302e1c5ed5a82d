file(REMOVE_RECURSE
  "CMakeFiles/x_test_support.dir/support/own_x_server.cpp.o"
  "CMakeFiles/x_test_support.dir/support/own_x_server.cpp.o.d"
  "CMakeFiles/x_test_support.dir/support/tiny_disk.cpp.o"
  "CMakeFiles/x_test_support.dir/support/tiny_disk.cpp.o.d"
  "libx_test_support.a"
  "libx_test_support.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/x_test_support.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
