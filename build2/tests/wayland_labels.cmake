set_tests_properties(${under_wayland} PROPERTIES LABELS "x11;wayland")
set_tests_properties(${ending_the_session} PROPERTIES LABELS "x11;wayland_session_end")
