# The folder page: its rules and the real page offscreen in the folder page's test program, its pictures in the
# picture program.
target_sources(FolderViewTests PRIVATE FolderPageTests.cpp FolderPageFixture.h)
target_sources(FolderViewPictureTests PRIVATE FolderPagePictureTests.cpp FolderPageFixture.h ../FakeClock.h)
