file(REMOVE_RECURSE
  "libx_test_support.a"
)
