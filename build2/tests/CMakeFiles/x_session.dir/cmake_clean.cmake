file(REMOVE_RECURSE
  "CMakeFiles/x_session.dir/support/temp_folder.cpp.o"
  "CMakeFiles/x_session.dir/support/temp_folder.cpp.o.d"
  "CMakeFiles/x_session.dir/support/temp_folder_posix.cpp.o"
  "CMakeFiles/x_session.dir/support/temp_folder_posix.cpp.o.d"
  "CMakeFiles/x_session.dir/support/window_image.cpp.o"
  "CMakeFiles/x_session.dir/support/window_image.cpp.o.d"
  "CMakeFiles/x_session.dir/support/x_session.cpp.o"
  "CMakeFiles/x_session.dir/support/x_session.cpp.o.d"
  "libx_session.a"
  "libx_session.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/x_session.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()
