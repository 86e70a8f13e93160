# scripts/check-deps, which keeps scripts/install-deps complete, catches a
# list that lacks a package.
add_test(NAME check_deps COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check_deps.sh ${CMAKE_BINARY_DIR})
set_tests_properties(check_deps PROPERTIES ENVIRONMENT "${ODOO_TEST_ENV}" TIMEOUT 120 SKIP_RETURN_CODE 77)
