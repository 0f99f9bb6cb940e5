// Camera cards: the DCIM folder, the media listed in the order taken without leaving the card, the import keys, and
// the cards among the mounted volumes (a temporary folder and a mount table of the test's own stand in for them).
#include "Platform/FileSystem.h"
#include "Reading/Pictures/CameraCard.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

class CameraCardTest : public testing::Test
{
protected:
    FileUrl volume(const QString &name) const { return FileUrl::fromPath(m_folder.filePath(u"media/me/"_s + name)); }
    FileUrl write(const QString &path, const QByteArray &bytes = "picture") const
    {
        return FileUrl::fromPath(m_folder.write(u"media/me/"_s + path, bytes));
    }
    void mkdir(const QString &path) const { ASSERT_TRUE(QDir(m_folder.path()).mkpath(u"media/me/"_s + path)); }
    static void symlink(const QString &target, const FileUrl &at)
    {
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), at.nativePath().constData()), 0);
    }

    test::TempFolder m_folder;
};

QStringList namesOf(const QList<FileUrl> &urls, const FileUrl &volume)
{
    QStringList names;
    for (const FileUrl &url : urls)
        names << url.path().mid(volume.path().size() + 1);
    return names;
}

} // namespace

TEST_F(CameraCardTest, TheDcimFolderIsAFolderOnTheCard)
{
    mkdir(u"UPPER/DCIM"_s);
    mkdir(u"lower/dcim"_s);
    write(u"file/DCIM"_s, "not a folder");
    write(u"file/DCIM.txt"_s);
    mkdir(u"linked"_s);
    mkdir(u"elsewhere/DCIM"_s);
    write(u"elsewhere/DCIM/IMG_0001.JPG"_s);
    symlink(volume(u"elsewhere/DCIM"_s).path(), volume(u"linked/DCIM"_s));

    EXPECT_EQ(CameraCard::dcim(volume(u"UPPER"_s)), volume(u"UPPER/DCIM"_s));
    EXPECT_EQ(CameraCard::dcim(volume(u"lower"_s)), volume(u"lower/dcim"_s));
    EXPECT_EQ(CameraCard::dcim(volume(u"file"_s)), std::nullopt);
    EXPECT_TRUE(CameraCard::media(volume(u"file"_s)).isEmpty());
    // A link to a folder elsewhere is not the card's own.
    EXPECT_EQ(CameraCard::dcim(volume(u"linked"_s)), std::nullopt);
    EXPECT_TRUE(CameraCard::media(volume(u"linked"_s)).isEmpty());
    EXPECT_EQ(CameraCard::dcim(volume(u"missing"_s)), std::nullopt);
}

TEST_F(CameraCardTest, MediaAreListedInTheOrderTaken)
{
    const FileUrl card = volume(u"CARD_A"_s);
    write(u"CARD_A/DCIM/100MEDIA/IMG_0002.JPG"_s);
    write(u"CARD_A/DCIM/100MEDIA/clip.MOV"_s);
    write(u"CARD_A/DCIM/IMG_0001.heic"_s);
    write(u"CARD_A/DCIM/101MEDIA/DSC_0003.nef"_s);
    // Side-cars, notes, hidden companions and hidden folders, and media outside the DCIM folder are not listed.
    write(u"CARD_A/DCIM/100MEDIA/IMG_0002.xmp"_s);
    write(u"CARD_A/DCIM/100MEDIA/notes.txt"_s);
    write(u"CARD_A/DCIM/100MEDIA/._IMG_0002.JPG"_s);
    write(u"CARD_A/DCIM/.thumbnails/IMG_0002.jpg"_s);
    write(u"CARD_A/MISC/IMG_9999.JPG"_s);
    // Links lead off the card: neither a linked file nor a linked folder is listed.
    write(u"outside/IMG_5555.JPG"_s);
    symlink(volume(u"outside/IMG_5555.JPG"_s).path(), volume(u"CARD_A/DCIM/100MEDIA/IMG_5555.JPG"_s));
    symlink(volume(u"outside"_s).path(), volume(u"CARD_A/DCIM/102LINK"_s));

    const QStringList listed = namesOf(CameraCard::media(card), card);
    if (!FileSystem::real().status(card.appending(u"DCIM/IMG_0001.heic"_s), Links::dontFollow)->born)
        GTEST_SKIP() << "the temporary folder's file system keeps no birth times";
    EXPECT_EQ(listed, (QStringList{u"DCIM/100MEDIA/IMG_0002.JPG"_s, u"DCIM/100MEDIA/clip.MOV"_s,
                                   u"DCIM/IMG_0001.heic"_s, u"DCIM/101MEDIA/DSC_0003.nef"_s}));

    // Two names of one file share its birth: they go by path.
    ASSERT_EQ(::link(volume(u"CARD_A/DCIM/IMG_0001.heic"_s).nativePath().constData(),
                     volume(u"CARD_A/DCIM/100MEDIA/IMG_0001.heic"_s).nativePath().constData()),
              0);
    EXPECT_EQ(namesOf(CameraCard::media(card), card).mid(2, 2),
              (QStringList{u"DCIM/100MEDIA/IMG_0001.heic"_s, u"DCIM/IMG_0001.heic"_s}));
}

TEST_F(CameraCardTest, ImportKeysNameTheCardThePathAndTheSize)
{
    const FileUrl card = volume(u"CARD_A"_s);
    const FileUrl photo = write(u"CARD_A/DCIM/100MEDIA/IMG_0001.JPG"_s, QByteArray(2345, 'x'));
    EXPECT_EQ(CameraCard::key(photo, card), u"CARD_A/DCIM/100MEDIA/IMG_0001.JPG#2345"_s);
    EXPECT_EQ(CameraCard::key(photo, card), CameraCard::key(photo, card));
    write(u"CARD_A/DCIM/100MEDIA/IMG_0001.JPG"_s, QByteArray(12, 'x'));
    EXPECT_EQ(CameraCard::key(photo, card), u"CARD_A/DCIM/100MEDIA/IMG_0001.JPG#12"_s);

    // Not below the card (a neighbour whose name merely begins alike isn't either): the whole path.
    const FileUrl neighbour = write(u"CARD_AB/DCIM/IMG_0001.JPG"_s, "1234");
    EXPECT_EQ(CameraCard::key(neighbour, card), u"CARD_A"_s + neighbour.path() + u"#4"_s);
    EXPECT_EQ(CameraCard::key(card.appending(u"DCIM/gone.JPG"_s), card), u"CARD_A/DCIM/gone.JPG#0"_s);
}

TEST_F(CameraCardTest, CardsAreTheMountedVolumesWithADcimFolder)
{
    mkdir(u"NIKON D750/DCIM/100NIKON"_s);
    mkdir(u"USB STICK/Documents"_s);
    const QString root = m_folder.filePath(u"media/me"_s);
    const QByteArray escapedRoot = QFile::encodeName(root).replace(" ", "\\040");
    const QList<MountTable::Mount> mounts =
        MountTable::parse("/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 " + escapedRoot + "/NIKON\\040D750 vfat rw 0 0\n" +
                          "/dev/sdc1 " + escapedRoot + "/USB\\040STICK vfat rw 0 0\n");
    EXPECT_EQ(CameraCard::cards(mounts, {root}), QList<FileUrl>{volume(u"NIKON D750"_s)});
    EXPECT_TRUE(CameraCard::cards(mounts, {u"/run/media/nobody"_s}).isEmpty());
}
