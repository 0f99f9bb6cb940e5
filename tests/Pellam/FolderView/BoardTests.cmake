# The board's rules without a window; the board view on the real Qt Quick offscreen, then drawn under a virtual X
# server into PNGs. Until the folder card is in the module, the view tests stand a box of their own in for it.
pellam_add_test(BoardTests LIBRARIES Pellam)
add_executable(BoardViewTests BoardViewTests.cpp)
target_link_libraries(BoardViewTests PRIVATE PellamTestSupport Pellam Pellamplugin PellamPictureTestMain Qt6::Test)
target_precompile_headers(BoardViewTests REUSE_FROM PellamTestSupport)
target_compile_definitions(BoardViewTests PRIVATE BOARD_GALLERY="${CMAKE_CURRENT_BINARY_DIR}/gallery")
add_test(NAME BoardViewTests COMMAND BoardViewTests --gtest_filter=-*Pictures*)
set_tests_properties(BoardViewTests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
add_test(NAME BoardPictures COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:BoardViewTests>
                                    --gtest_filter=*Pictures*)
set(environment "QT_QPA_PLATFORM=xcb" "DBUS_SESSION_BUS_ADDRESS=unix:path=${CMAKE_CURRENT_BINARY_DIR}/no-session-bus")
if(QUILLORY_SANITIZE)
    list(APPEND environment "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
set_tests_properties(BoardPictures PROPERTIES ENVIRONMENT "${environment}")
# The stand-in card sits beside the board's files in the module's resource tree, where the view finds it by name.
qt_add_resources(BoardViewTests board_stubs PREFIX /qt/qml/Pellam/FolderView BASE stubs FILES stubs/FolderCard.qml)
if(QUILLORY_SANITIZE)
    # The quiet page shows file icons from an image provider, which Qt Quick's picture reader keeps in a cycle of its
    # own at exit, as for the browse page's tiles: the leak check is off here, the address checks stay on.
    set_property(TEST BoardViewTests APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
