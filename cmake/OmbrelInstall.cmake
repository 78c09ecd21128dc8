# What `cmake --install` puts in place: the programs, the desktop entry, the program icon in the
# hicolor theme, the description of the database file types, and the command-line tool's manual.
include(GNUInstallDirs)

set(installed_programs ombrel-cli ombrel-vreader)
if(TARGET ombrel)
    list(PREPEND installed_programs ombrel)
endif()
install(TARGETS ${installed_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/ombrel.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/res/desktop/ombrel-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ombrel.xml)
install(FILES ${PROJECT_SOURCE_DIR}/doc/ombrel-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The icon: the SVG source as the scalable one, and PNGs drawn from it at build time.
set(icon_dir ${CMAKE_BINARY_DIR}/icons)
set(icon_pngs)
foreach(size 16 24 32 48 64 128 256)
    list(APPEND icon_pngs ${icon_dir}/${size}x${size}/apps/ombrel.png)
endforeach()
add_custom_command(
    OUTPUT ${icon_pngs}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            TSAN_OPTIONS=report_bugs=0
            $<TARGET_FILE:ombrel-art> icons ${icon_dir}
    DEPENDS ombrel-art ${PROJECT_SOURCE_DIR}/res/art/program-icon.svg
    COMMENT "Drawing the program icon for the icon theme")
add_custom_target(ombrel-icons ALL DEPENDS ${icon_pngs})
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${PROJECT_SOURCE_DIR}/res/art/program-icon.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ombrel.svg)

# The desktop's MIME, entry and icon caches are generated from every package's files; a package
# or a staged (DESTDIR) install leaves them to the system's own triggers and never carries them.
# Only an install straight into the running system (/usr, /usr/local, or the user's own
# ~/.local) refreshes them, so that the file types, the entry and the icon take effect at once.
# Missing tools are skipped.
install(CODE "set(ombrel_data_dir \"${CMAKE_INSTALL_DATADIR}\")")
install(CODE [[
    set(live_prefixes /usr /usr/local)
    if(DEFINED ENV{HOME})
        list(APPEND live_prefixes "$ENV{HOME}/.local")
    endif()
    get_filename_component(prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    # (The install script runs without the project's policies: no IN_LIST here.)
    list(FIND live_prefixes "${prefix}" live)
    if("$ENV{DESTDIR}" STREQUAL "" AND live GREATER -1)
        set(data "${prefix}/${ombrel_data_dir}")
        find_program(ombrel_update_mime update-mime-database)
        find_program(ombrel_update_desktop update-desktop-database)
        find_program(ombrel_update_icons gtk-update-icon-cache)
        if(ombrel_update_mime)
            execute_process(COMMAND ${ombrel_update_mime} "${data}/mime" OUTPUT_QUIET ERROR_QUIET)
        endif()
        if(ombrel_update_desktop)
            execute_process(COMMAND ${ombrel_update_desktop} -q "${data}/applications"
                            OUTPUT_QUIET ERROR_QUIET)
        endif()
        # Only a theme that has its index: the cache tool refuses to write one without.
        if(ombrel_update_icons AND EXISTS "${data}/icons/hicolor/index.theme")
            execute_process(COMMAND ${ombrel_update_icons} -q -t "${data}/icons/hicolor"
                            OUTPUT_QUIET ERROR_QUIET)
        endif()
    endif()
]])
