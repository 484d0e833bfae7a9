# Read by cpack before it packs, so that two builds of one commit give the same bytes:
# - without SOURCE_DATE_EPOCH in the environment, takes the time of the last commit; CPack
#   stamps every file and header in the packages with it;
# - the zip's DOS times are local times, so packing happens in UTC wherever it runs.
# The zip also records the owner of each file: `make dist` runs cpack under fakeroot.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    execute_process(COMMAND git -C "${CPACK_VANDREL_SOURCE_DIR}" log -1 --format=%ct
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND epoch)
        set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
    endif()
endif()
set(ENV{TZ} UTC)
