# The folder page: its rules and the real page offscreen, then the page drawn in each phase under a virtual X server.
pellam_add_test(FolderPageTests LIBRARIES Pellam Pellamplugin PellamPictureTestMain Qt6::Test SOURCES ../FakeClock.h)
add_test(NAME FolderPagePictures COMMAND xvfb-run -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:FolderPageTests>
                                         --gtest_filter=*Pictures*)
set(environment "QT_QPA_PLATFORM=xcb" "DBUS_SESSION_BUS_ADDRESS=unix:path=${CMAKE_CURRENT_BINARY_DIR}/no-session-bus")
if(QUILLORY_SANITIZE)
    list(APPEND environment "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
set_tests_properties(FolderPagePictures PROPERTIES ENVIRONMENT "${environment}")
