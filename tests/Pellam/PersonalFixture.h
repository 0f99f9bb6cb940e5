// The personal stores' files and a consent over them in a temporary folder, for the tests of personal details.
#pragma once

#include "Model/Consent.h"
#include "Platform/UserDefaults.h"

#include "Support/PersonalFiles.h"
#include "Support/TempFolder.h"

#include <QFile>
#include <QObject>
#include <QStringList>

#include <memory>

namespace pellam::test {

// The stores' files chosen in `defaults`, and the questions the consent asked, each answered with the next of
// `answers` (and "no" once they run out).
struct PersonalFixture
{
    TempFolder folder;
    std::shared_ptr<UserDefaults> defaults;
    QString tasks = folder.filePath(QStringLiteral("tasks.ics"));
    QStringList asked;
    QList<bool> answers;

    explicit PersonalFixture(std::shared_ptr<UserDefaults> preferences = {})
        : defaults(preferences ? std::move(preferences)
                               : std::make_shared<UserDefaults>(folder.filePath(QStringLiteral("Quillory.conf"))))
    {
        defaults->set(QStringLiteral("calendarFiles"),
                      QStringList{folder.write(QStringLiteral("home.ics"), calendarFixture)});
        defaults->set(QStringLiteral("contactFiles"),
                      QStringList{folder.write(QStringLiteral("people.vcf"), contactsFixture)});
        defaults->set(QStringLiteral("reminderFile"), tasks);
    }

    // Answers the consent's questions as they come.
    void answer(Consent &consent)
    {
        QObject::connect(&consent, &Consent::askingChanged, &consent, [this, &consent] {
            if (consent.asking().isEmpty())
                return;
            asked.append(consent.asking());
            consent.answer(!answers.isEmpty() && answers.takeFirst());
        });
    }

    QByteArray tasksText() const
    {
        QFile file(tasks);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace pellam::test
