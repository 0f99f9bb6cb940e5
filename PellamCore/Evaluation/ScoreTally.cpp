// The tallies of one scoring run and its report.
#include "Evaluation/ScoreTally.h"

#include "Evaluation/EvaluationText.h"
#include "Evaluation/Scoreboard.h"

namespace pellam::Scoreboard {

using namespace Qt::Literals::StringLiterals;

namespace {

// Pads the group to 26 columns without cutting longer names. The divisor is at least 1, so 0 of 0
// prints 0% instead of dividing by zero; 3 of 4 prints 75%.
QString groupLine(const QString &group, int right, int total)
{
    return group.leftJustified(26) +
           QString::asprintf(" %3d of %3d  %3.0f%%", right, total, double(right) / std::max(total, 1) * 100);
}

} // namespace

// Touches only the picture and sureness tallies; the group's right and total belong to
// countOutcome(), so calling one does not replace calling the other. An answer both sure and right
// changes no sureness counter.
void countAnswer(Tally &tally, const Truth &entry, const Proposal &proposal, bool right)
{
    const bool sealed = EvaluationText::isSealed(entry.group);
    if (isPicture(proposal)) {
        ++tally.pictures;
        if (namedByHeading(proposal)) {
            // Each such picture goes either to the sealed counter or to the list, never both,
            // which lets report() add the two for its total.
            if (sealed)
                ++tally.sealedHeadings;
            else
                tally.headingLines.append(u"  "_s + entry.file + u"  ["_s + proposal.newName + u"]"_s);
        }
    }
    if (!proposal.sure) {
        // Sealed files are counted here but left out of the list below, so the counts can exceed
        // the number of lines listed.
        ++(right ? tally.unsureRight : tally.unsureWrong);
        if (!sealed)
            tally.unsureLines.append(u"  "_s + (right ? u"✓"_s : u"✗"_s) + u" "_s + entry.file);
    } else if (!right) {
        ++tally.sureWrong;
    }
}

void countOutcome(Tally &tally, const Truth &entry, const Outcome &outcome, double seconds)
{
    // Time and total grow together for right and wrong entries alike, since report() divides one
    // by the other. The group's name is not added to tally.groups here, and report() shows only
    // the groups found there.
    tally.seconds[entry.group] += seconds;
    ++tally.total[entry.group];
    if (outcome.mistakes.isEmpty()) {
        ++tally.right[entry.group];
    } else if (EvaluationText::isSealed(entry.group)) {
        ++tally.sealedWrong;
    } else {
        QString line = u"  ✗ "_s + entry.file + u": "_s + outcome.mistakes.join(u"; "_s);
        if (!outcome.name.isEmpty())
            line += u"  ["_s + outcome.name + u"]"_s;
        tally.wrongLines.append(line);
    }
}

void countNotRead(Tally &tally, const Truth &entry)
{
    // The group's total and seconds stay untouched, so a file that ran out of time lowers neither
    // the score nor the average time.
    ++tally.notRead;
    if (!EvaluationText::isSealed(entry.group))
        tally.notReadLines.append(u"  "_s + entry.file);
}

QStringList report(const Tally &tally, const QString &label, const std::optional<Past> &earlier)
{
    QStringList lines{u"Scoreboard: "_s + label};
    int right = 0;
    int total = 0;
    for (const QString &group : tally.groups) {
        // value() gives 0 for a group with nothing scored, for example when its files all ran out
        // of time; the line then reads 0 of 0.
        const int groupTotal = tally.total.value(group);
        QString line = groupLine(group, tally.right.value(group), groupTotal) +
                       QString::asprintf("  %5.1f s a file", tally.seconds.value(group) / std::max(groupTotal, 1));
        if (earlier && earlier->groups.contains(group)) {
            // Reading by value() gives 0 for a missing number, as a recorded list may be shorter
            // than two.
            const QList<int> was = earlier->groups.value(group);
            line += u"   (was "_s + QString::number(was.value(0)) + u" of "_s + QString::number(was.value(1)) +
                    u" in “"_s + earlier->label + u"”)"_s;
        }
        lines.append(line);
        right += tally.right.value(group);
        total += groupTotal;
    }
    lines.append(groupLine(u"Everything"_s, right, total));
    // Each arg() fills the lowest marker left, so the order matters: 3 unsure and right, 2 unsure
    // and wrong, 1 sure but wrong reads "on 5 files, 2 of them wrong; sure but wrong on 1".
    lines.append(
        u"“Not sure” on %1 files, %2 of them wrong; sure but wrong on %3."_s.arg(tally.unsureRight + tally.unsureWrong)
            .arg(tally.unsureWrong)
            .arg(tally.sureWrong));
    if (tally.notRead > 0)
        lines.append(u"Not read (time): %1 (not scored)."_s.arg(tally.notRead));
    if (tally.pictures > 0) {
        QString line = u"Named by their heading alone: %1 of %2 pictures renamed or kept"_s
                           .arg(tally.headingLines.size() + tally.sealedHeadings)
                           .arg(tally.pictures);
        if (tally.sealedHeadings > 0)
            line += u" (%1 of them sealed)"_s.arg(tally.sealedHeadings);
        lines.append(line + u'.');
    }
    // Puts an empty line before the heading, and adds nothing at all for an empty list.
    const auto section = [&](const QString &heading, const QStringList &entries) {
        if (!entries.isEmpty())
            lines << QString() << heading << entries;
    };
    section(u"Wrong:"_s, tally.wrongLines);
    // One number for the sealed groups together, so neither a file nor its group is given away.
    if (tally.sealedWrong > 0)
        lines << QString() << u"Sealed groups: %1 wrong (not shown, never tuned on)."_s.arg(tally.sealedWrong);
    section(u"Not read (time):"_s, tally.notReadLines);
    section(u"“Not sure” (✓ right, ✗ wrong):"_s, tally.unsureLines);
    section(u"Named by their heading alone:"_s, tally.headingLines);
    return lines;
}

} // namespace pellam::Scoreboard
