// Who started whom: chains of processes given as tables, and this process and a child of its own read from "/proc".
#include "Platform/ProcessChain.h"

#include "Support/Patience.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

TEST(ProcessChain, StartedByANamedProgramAsParentOrGrandparentOnly)
{
    using Process = ProcessChain::Process;
    const QString app = u"/usr/libexec/quillory/quillory-app"_s;
    const QString command = u"/usr/bin/quillory"_s;
    // The programs are compared by their full path and the starters by file name alone. That is
    // why a copy in another folder does not count, while a file manager may be installed anywhere.
    const QStringList programs{app, command};
    const QStringList starters{u"nautilus"_s, u"dolphin"_s};
    struct Case
    {
        const char *what;
        // Process 100 is the one asked about.
        QMap<pid_t, Process> chain;
        bool started;
    };
    // Each table maps a process to its program and its parent. In the second case the walk goes
    // from 100 to the shell at 60 and on to Nautilus at 50, the grandparent, and succeeds. With
    // one more shell in between, the file manager is a step too far.
    const Case cases[] = {
        {"the command, by Dolphin", {{100, {command, 50}}, {50, {u"/usr/bin/dolphin"_s, 1}}}, true},
        {"the application, by a script's shell in GNOME Files",
         {{100, {app, 60}}, {60, {u"/usr/bin/dash"_s, 50}}, {50, {u"/usr/bin/nautilus"_s, 1}}},
         true},
        {"the command, by a plain shell", {{100, {command, 60}}, {60, {u"/usr/bin/bash"_s, 1}}}, false},
        {"three steps from the file manager",
         {{100, {command, 70}},
          {70, {u"/usr/bin/dash"_s, 60}},
          {60, {u"/usr/bin/dash"_s, 50}},
          {50, {u"/usr/bin/nautilus"_s, 1}}},
         false},
        {"another program, by Dolphin",
         {{100, {u"/usr/bin/dbus-send"_s, 50}}, {50, {u"/usr/bin/dolphin"_s, 1}}},
         false},
        {"a copy of the command elsewhere, by Dolphin",
         {{100, {u"/tmp/quillory"_s, 50}}, {50, {u"/usr/bin/dolphin"_s, 1}}},
         false},
        {"a starter whose folder only is named so", {{100, {command, 50}}, {50, {u"/opt/dolphin/bin/sh"_s, 1}}}, false},
        {"a file manager whose program file was replaced",
         {{100, {command, 50}}, {50, {u"/usr/bin/nautilus (deleted)"_s, 1}}},
         false},
        {"another letter case", {{100, {command, 50}}, {50, {u"/usr/bin/Dolphin"_s, 1}}}, false},
        {"a parent that is gone", {{100, {command, 50}}}, false},
        {"a grandparent that is gone", {{100, {command, 60}}, {60, {u"/usr/bin/dash"_s, 50}}}, false},
        {"a process that is gone", {{50, {u"/usr/bin/dolphin"_s, 1}}}, false},
    };
    for (const Case &c : cases) {
        const auto look = [&](pid_t pid) -> std::optional<Process> {
            // Asking first matters: value() would give an empty Process for a missing number, and
            // a process that is gone would look like one that exists.
            if (!c.chain.contains(pid))
                return std::nullopt;
            return c.chain.value(pid);
        };
        EXPECT_EQ(ProcessChain::startedBy(100, programs, starters, look), c.started) << c.what;
    }
}

TEST(ProcessChain, ReadsThisProcessAndAChildOfItsOwn)
{
    const QString self = QFile::symLinkTarget(u"/proc/self/exe"_s);
    EXPECT_EQ(ProcessChain::read(::getpid()), (ProcessChain::Process{self, ::getppid()}));
    EXPECT_EQ(ProcessChain::read(0), std::nullopt);
    EXPECT_EQ(ProcessChain::read(-1), std::nullopt);

    // The link in "/proc" names the file that really runs, so symbolic links on the way to it have
    // to be resolved before the paths can be compared.
    const QString sleep = QFileInfo(QStandardPaths::findExecutable(u"sleep"_s)).canonicalFilePath();
    ASSERT_FALSE(sleep.isEmpty());
    QProcess child;
    child.start(sleep, {u"60"_s});
    ASSERT_TRUE(child.waitForStarted(test::patience()));
    const auto pid = pid_t(child.processId());
    EXPECT_EQ(ProcessChain::read(pid), (ProcessChain::Process{sleep, ::getpid()}));
    // The child's parent is this test program, which therefore serves as the starter under its own
    // file name. The two checks after it change one side each, first the program and then the
    // starter, and either mismatch is enough for a no.
    EXPECT_TRUE(ProcessChain::startedBy(pid, {sleep}, {QFileInfo(self).fileName()}));
    EXPECT_FALSE(ProcessChain::startedBy(pid, {self}, {QFileInfo(self).fileName()}));
    EXPECT_FALSE(ProcessChain::startedBy(pid, {sleep}, {u"dolphin"_s}));
    child.kill();
    // A killed process keeps its entry in "/proc" until its parent has collected it. Waiting here
    // does that, and without it the last check could still find the child.
    ASSERT_TRUE(child.waitForFinished(test::patience()));
    EXPECT_EQ(ProcessChain::read(pid), std::nullopt) << "gone once reaped";
}
