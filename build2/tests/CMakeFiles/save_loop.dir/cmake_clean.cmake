file(REMOVE_RECURSE
  "CMakeFiles/save_loop.dir/support/save_loop.cpp.o"
  "CMakeFiles/save_loop.dir/support/save_loop.cpp.o.d"
  "save_loop"
  "save_loop.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/save_loop.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
