# The folder page's review and check sheets: rules and the QML offscreen, then their pictures under xvfb.
pellam_add_test(SheetTests LIBRARIES Pellam Pellamplugin PellamPictureTestMain Qt6::Test)
add_executable(SheetPictureTests SheetPictureTests.cpp ../GalleryFolder.h ../SharedQuickEngine.h)
target_link_libraries(SheetPictureTests PRIVATE PellamTestSupport Pellam Pellamplugin PellamPictureTestMain Qt6::Test)
pellam_add_xvfb_test(SheetPictureTests)
