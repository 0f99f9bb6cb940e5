// quillory-eval: scores, explains, times and stress-tests the naming engine for its developers.
#include "EvalCommand.h"

#include <QGuiApplication>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Text recognition's OpenMP runtime reads its thread limit only when it is loaded.
    if (qgetenv("OMP_THREAD_LIMIT") != "1") {
        qputenv("OMP_THREAD_LIMIT", "1");
        ::execv("/proc/self/exe", argv);
    }
    // Fonts for the drawn samples, no screen needed.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments();
    arguments.removeFirst();
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs(qPrintable(pellam::eval::usage()), stdout);
        return 0;
    }
    QString problem;
    const auto command = pellam::eval::parse(arguments, problem);
    if (!command) {
        std::fputs(qPrintable(problem + u'\n' + pellam::eval::usage()), stderr);
        return 2;
    }
    int code = 1;
    QTimer::singleShot(0, [&] {
        [](pellam::eval::EvalCommand asked, int &result) -> QCoro::Task<> {
            result = co_await pellam::eval::execute(std::move(asked));
            QCoreApplication::quit();
        }(*command, code);
    });
    application.exec();
    std::fflush(stdout);
    // Readings abandoned at their time limit may still be under way: leave without waiting for them.
    ::_exit(code);
}
