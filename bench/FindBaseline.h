// The baseline of the listing benchmarks: find(1) printing the size and modification time of every entry of a folder.
#pragma once

#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace pellam::bench {

// `entries` is how many lines find must print (the folder itself is one more).
inline void findListing(benchmark::State &state, const QString &folder, qsizetype entries)
{
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("find"), {folder, QStringLiteral("-maxdepth"), QStringLiteral("1"),
                                               QStringLiteral("-printf"), QStringLiteral("%s %T@\n")});
        process.waitForFinished(-1);
        const QByteArray output = process.readAllStandardOutput();
        if (output.count('\n') != entries + 1)
            state.SkipWithError("find missed files");
        benchmark::DoNotOptimize(output);
    }
}

} // namespace pellam::bench
