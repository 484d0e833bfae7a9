# Read by cpack before it packs, so that two builds of one source give the same bytes:
# - CPack stamps every file and header in the packages with SOURCE_DATE_EPOCH, which
#   cmake/source_date_epoch.sh gives when the environment does not (the latest release's
#   date in CHANGELOG.md, also there in a build from the source archive, without git);
# - the zip's DOS times are local times, so packing happens in UTC wherever it runs.
# The zip also records the owner of each file: `make dist` runs cpack under fakeroot.
execute_process(COMMAND sh "${CPACK_VANDREL_SOURCE_DIR}/cmake/source_date_epoch.sh"
    "${CPACK_VANDREL_SOURCE_DIR}"
    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
set(ENV{TZ} UTC)
