# The open card panel and its rows: their rules and the QML offscreen, then their pictures under xvfb.
pellam_add_test(GroupPanelTests LIBRARIES Pellam Pellamplugin PellamPictureTestMain Qt6::Test SOURCES ../FakeClock.h)
if(QUILLORY_SANITIZE)
    # The rows show file icons from an image provider, which Qt Quick's picture reader keeps in a cycle of its own at
    # exit, as for the browse page's tiles: the leak check is off here, the address checks stay on.
    set_property(TEST GroupPanelTests APPEND PROPERTY ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()
add_executable(GroupPanelPictureTests GroupPanelPictureTests.cpp)
target_link_libraries(GroupPanelPictureTests PRIVATE PellamTestSupport Pellam Pellamplugin PellamPictureTestMain
                                                     Qt6::Test)
target_compile_definitions(GroupPanelPictureTests PRIVATE GROUP_PANEL_GALLERY="${CMAKE_CURRENT_BINARY_DIR}/../gallery")
pellam_add_xvfb_test(GroupPanelPictureTests)
