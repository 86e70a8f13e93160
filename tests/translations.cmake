# Translations only tst_platform_resources uses: the .ts files in
# tests/fixtures/i18n/, compiled like the app's and added to its ":/i18n/".
if(TARGET tst_platform_resources)
  file(GLOB ODOO_FIXTURE_TS_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/fixtures/i18n/*.ts)
  set_source_files_properties(${ODOO_FIXTURE_TS_FILES} PROPERTIES
    OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/fixture-translations/i18n)
  qt_add_lrelease(tst_platform_resources
    TS_FILES ${ODOO_FIXTURE_TS_FILES}
    OPTIONS -idbased
    QM_FILES_OUTPUT_VARIABLE ODOO_FIXTURE_QM_FILES)
  qt_add_resources(tst_platform_resources "fixture_translations"
    PREFIX "/"
    BASE ${CMAKE_CURRENT_BINARY_DIR}/fixture-translations
    FILES ${ODOO_FIXTURE_QM_FILES})
endif()
