file(REMOVE_RECURSE
  "libgorvane_save.a"
)
