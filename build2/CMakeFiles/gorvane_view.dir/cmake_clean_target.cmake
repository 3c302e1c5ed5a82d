file(REMOVE_RECURSE
  "libgorvane_view.a"
)
