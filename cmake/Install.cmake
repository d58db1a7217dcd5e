# `cmake --install` lays the program's folder, as it is in the build, under lib/coremovra: the
# programs, their libraries, PlugIn/, the settings' defaults, the version box's page and the sample.
# Everything there finds the rest from where it lies, so the tree works under any prefix, and after
# a move. bin/ holds links to the programs, and share/ the desktop entry and the icon.

include(GNUInstallDirs)
set(MOVRA_INSTALL_FOLDER ${CMAKE_INSTALL_LIBDIR}/coremovra)

set(programs CoreMovra movra-bench)
set(libraries mvwUtl mvwPlugIn mvwRes)
get_property(plug_ins TARGET movra_plug_ins PROPERTY MANUALLY_ADDED_DEPENDENCIES)

set_target_properties(${programs} ${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(${plug_ins} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
install(TARGETS ${programs} ${libraries}
        RUNTIME DESTINATION ${MOVRA_INSTALL_FOLDER} LIBRARY DESTINATION ${MOVRA_INSTALL_FOLDER})
install(TARGETS ${plug_ins} LIBRARY DESTINATION ${MOVRA_INSTALL_FOLDER}/PlugIn)
install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Movra.defaults ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION ${MOVRA_INSTALL_FOLDER})
install(DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/Sample DESTINATION ${MOVRA_INSTALL_FOLDER})

foreach(program ${programs})
    file(RELATIVE_PATH target /${CMAKE_INSTALL_BINDIR} /${MOVRA_INSTALL_FOLDER}/${program})
    install(CODE "
        set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\")
        message(STATUS \"Installing: \${link}\")
        file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
        file(CREATE_LINK ${target} \"\${link}\" SYMBOLIC)")
endforeach()

install(FILES app/desktop/coremovra.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES app/desktop/coremovra.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
