file(REMOVE_RECURSE
  "CMakeFiles/gorvane_level.dir/level/file_system_posix.cpp.o"
  "CMakeFiles/gorvane_level.dir/level/file_system_posix.cpp.o.d"
  "CMakeFiles/gorvane_level.dir/level/level_file.cpp.o"
  "CMakeFiles/gorvane_level.dir/level/level_file.cpp.o.d"
  "CMakeFiles/gorvane_level.dir/level/level_grid.cpp.o"
  "CMakeFiles/gorvane_level.dir/level/level_grid.cpp.o.d"
  "libgorvane_level.a"
  "libgorvane_level.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/gorvane_level.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
