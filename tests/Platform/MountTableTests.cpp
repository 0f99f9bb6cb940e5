// Mount tables in the kernel's format and the removable volumes among them.
#include "Platform/MountTable.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

TEST(MountTable, LinesAreReadWithTheirEscapes)
{
    // The kernel writes special characters in a mount point as octal: \040 is a space, \134 a
    // backslash and \011 a tab. A line with too few fields, a relative mount point or an empty
    // line yields no mount, and the lines around it are still read.
    const QByteArray table = "sysfs /sys sysfs rw,nosuid 0 0\n"
                             "/dev/sdb1 /media/me/NIKON\\040D750 vfat rw,nosuid,nodev 0 0\n"
                             "/dev/sdc1 /media/me/back\\134slash\\011tab exfat rw 0 0\n"
                             "broken line\n"
                             "none relative/point tmpfs rw 0 0\n"
                             "\n";
    EXPECT_EQ(MountTable::parse(table),
              (QList<MountTable::Mount>{
                  {u"sysfs"_s, FileUrl::fromPath(u"/sys"_s), u"sysfs"_s},
                  {u"/dev/sdb1"_s, FileUrl::fromPath(u"/media/me/NIKON D750"_s), u"vfat"_s},
                  {u"/dev/sdc1"_s, FileUrl::fromPath(u"/media/me/back\\slash\ttab"_s), u"exfat"_s},
              }));
}

TEST(MountTable, VolumesBelowTheRoots)
{
    // The volumes left out show the rules: /media/me is a root itself, not below one;
    // /media/mediaplayer shares the letters of /media/me but not the folder, so a plain prefix
    // comparison would be wrong; / and /home/me/mnt lie elsewhere. CARD is mounted twice and
    // listed once.
    const QList<MountTable::Mount> mounts = MountTable::parse("/dev/sda1 / ext4 rw 0 0\n"
                                                              "/dev/sdb1 /media/me/CARD vfat rw 0 0\n"
                                                              "tmpfs /media/me tmpfs rw 0 0\n"
                                                              "/dev/sdc1 /run/media/me/EOS_DIGITAL exfat rw 0 0\n"
                                                              "/dev/sdd1 /media/mediaplayer ext4 rw 0 0\n"
                                                              "/dev/sdb1 /media/me/CARD vfat rw 0 0\n"
                                                              "/dev/sde1 /home/me/mnt vfat rw 0 0\n");
    EXPECT_EQ(
        MountTable::volumesUnder(mounts, {u"/media/me"_s, u"/run/media/me"_s}),
        (QList<FileUrl>{FileUrl::fromPath(u"/media/me/CARD"_s), FileUrl::fromPath(u"/run/media/me/EOS_DIGITAL"_s)}));
}

TEST(MountTable, AMissingTableIsEmpty)
{
    const test::TempFolder folder;
    // The file has not been written yet: a table that can't be found gives an empty list, not an
    // error.
    EXPECT_TRUE(MountTable::read(FileUrl::fromPath(folder.filePath(u"mounts"_s))).isEmpty());
    EXPECT_EQ(MountTable::read(FileUrl::fromPath(folder.write(u"mounts"_s, "/dev/x /media/me/A vfat rw 0 0\n"))).size(),
              1);
    // This process's own table always holds the root.
    const QList<MountTable::Mount> own = MountTable::read();
    // Just the root is looked for, as the other mounts differ from machine to machine.
    EXPECT_TRUE(std::any_of(own.begin(), own.end(),
                            [](const MountTable::Mount &mount) { return mount.point == FileUrl::fromPath(u"/"_s); }));
}
