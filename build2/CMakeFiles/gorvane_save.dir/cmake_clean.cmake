file(REMOVE_RECURSE
  "CMakeFiles/gorvane_save.dir/save/file_contents.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/file_contents.cpp.o.d"
  "CMakeFiles/gorvane_save.dir/save/file_names.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/file_names.cpp.o.d"
  "CMakeFiles/gorvane_save.dir/save/file_replace.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/file_replace.cpp.o.d"
  "CMakeFiles/gorvane_save.dir/save/file_replace_posix.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/file_replace_posix.cpp.o.d"
  "CMakeFiles/gorvane_save.dir/save/held_files_posix.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/held_files_posix.cpp.o.d"
  "CMakeFiles/gorvane_save.dir/save/kept_copies.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/kept_copies.cpp.o.d"
  "CMakeFiles/gorvane_save.dir/save/level_save.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/level_save.cpp.o.d"
  "CMakeFiles/gorvane_save.dir/save/own_file_posix.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/own_file_posix.cpp.o.d"
  "CMakeFiles/gorvane_save.dir/save/recovery_copy.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/recovery_copy.cpp.o.d"
  "CMakeFiles/gorvane_save.dir/save/recovery_folders_posix.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/recovery_folders_posix.cpp.o.d"
  "CMakeFiles/gorvane_save.dir/save/working_copy.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/working_copy.cpp.o.d"
  "CMakeFiles/gorvane_save.dir/save/working_copy_posix.cpp.o"
  "CMakeFiles/gorvane_save.dir/save/working_copy_posix.cpp.o.d"
  "libgorvane_save.a"
  "libgorvane_save.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/gorvane_save.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
