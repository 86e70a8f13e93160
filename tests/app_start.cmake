# The application starts offscreen, shows its first screen and quits with
# status 0 when its window closes.
add_test(NAME app_start COMMAND odoo-mobile --quit-after 300)
set_tests_properties(app_start PROPERTIES
  ENVIRONMENT "${ODOO_TEST_ENV}"
  TIMEOUT 60)
