// Mounts and unmounts below the removable-media roots, told from the tables the watch is handed.
#include "Platform/MountWatch.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace pellam;

namespace {

MountTable::Mount mount(const QString &point)
{
    return {u"/dev/sdz1"_s, FileUrl::fromPath(point), u"vfat"_s};
}

} // namespace

TEST(MountWatch, TellsVolumesThatComeAndGoBelowTheRootsOnly)
{
    const QList<MountTable::Mount> atStart{mount(u"/"_s), mount(u"/media/me/OLD"_s)};
    MountWatch watch({{}, [&] { return atStart; }, {u"/media/me"_s}});
    EXPECT_FALSE(watch.isWatching());
    QStringList heard;
    QObject::connect(&watch, &MountWatch::mounted,
                     [&](const FileUrl &volume) { heard.append(u"+"_s + volume.path()); });
    QObject::connect(&watch, &MountWatch::unmounted,
                     [&](const FileUrl &volume) { heard.append(u"-"_s + volume.path()); });

    const struct
    {
        QList<MountTable::Mount> table;
        QStringList told;
    } steps[] = {
        // Volumes there at the start are known: no word of them.
        {atStart, {}},
        {{mount(u"/"_s), mount(u"/media/me/OLD"_s), mount(u"/media/me/CARD"_s), mount(u"/mnt/disk"_s)},
         {u"+/media/me/CARD"_s}},
        {{mount(u"/"_s), mount(u"/media/me/CARD"_s), mount(u"/media/me/EOS"_s)},
         {u"+/media/me/EOS"_s, u"-/media/me/OLD"_s}},
        // The same volume mounted twice over is one volume.
        {{mount(u"/media/me/CARD"_s), mount(u"/media/me/EOS"_s), mount(u"/media/me/EOS"_s)}, {}},
        {{}, {u"-/media/me/CARD"_s, u"-/media/me/EOS"_s}},
    };
    for (const auto &step : steps) {
        heard.clear();
        watch.compare(step.table);
        EXPECT_EQ(heard, step.told);
    }
}

TEST(MountWatch, TheKernelsTableIsWatchedWhereItCanBeOpened)
{
    MountWatch watch(MountWatch::kernel());
    EXPECT_TRUE(watch.isWatching());
    MountWatch nowhere({u"/proc/self/no-such-table"_s, {}, {u"/media"_s}});
    EXPECT_FALSE(nowhere.isWatching());
}
