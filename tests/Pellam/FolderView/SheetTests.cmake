# The folder page's review and check sheets: rules and the QML offscreen, then their pictures under xvfb.
pellam_add_test(SheetTests LIBRARIES Pellam Pellamplugin PellamPictureTestMain Qt6::Test)
add_executable(SheetPictureTests SheetPictureTests.cpp)
target_link_libraries(SheetPictureTests PRIVATE PellamTestSupport Pellam Pellamplugin PellamPictureTestMain Qt6::Test)
target_compile_definitions(SheetPictureTests PRIVATE SHEET_GALLERY="${CMAKE_CURRENT_BINARY_DIR}/../gallery")
pellam_add_xvfb_test(SheetPictureTests)
