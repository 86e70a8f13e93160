# The demo server as a user starts it: in each version, on a free port, a sign-in with
# curl, then SIGTERM and a clean exit.
add_test(NAME demo_server_signin
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/demo_server_signin.sh $<TARGET_FILE:odoo-demo-server>)
set_tests_properties(demo_server_signin PROPERTIES ENVIRONMENT "${ODOO_TEST_ENV}" TIMEOUT 120)
