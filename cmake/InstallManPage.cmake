# Install step (cmake --install, cpack) of the native build: share/man/man1/vandrel-cli.1.gz,
# made by help2man from the built program's --help and --version. Made here rather than at
# build time so that its date is always that of SOURCE_DATE_EPOCH as cpack sets it; gzip -n
# leaves the name and time out of the compressed file.
# Expects VANDREL_CLI (the program) and VANDREL_MAN_PAGE (where to write the page).
execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
            help2man --no-info --section=1
                "--name=pair the players of a tourney so that one of each pair can host"
                --output=${VANDREL_MAN_PAGE} ${VANDREL_CLI}
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -n -9 -c ${VANDREL_MAN_PAGE}
    OUTPUT_FILE ${VANDREL_MAN_PAGE}.gz
    COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL ${VANDREL_MAN_PAGE}.gz DESTINATION "${CMAKE_INSTALL_PREFIX}/share/man/man1"
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
