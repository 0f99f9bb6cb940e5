/*
 * Turns the arguments into a filled CommandLine or the text to print on bad use. parse() makes a
 * Reader for one call, whose read() walks the list once and sends each argument to option() or
 * operand(); these fill m_line or set m_error. Options with a value move the shared index m_at on,
 * so the walk doesn't meet the value again. Rules about what may stand together are checked after
 * the walk, when everything given is known. The service names are translated both ways through one
 * array.
 */
#include "Shell/CommandLine.h"
#include "Shell/Project.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// The services in their enumeration's order.
constexpr std::array serviceNames{"sort", "rename", "rename-now", "why"};

QString badUse(const QString &problem)
{
    // The problem stands on the first line, so it is seen before the long usage text.
    return problem + u'\n' + CommandLine::usage();
}

// One argument after the other; an error ends the reading with its text.
class Reader
{
public:
    Reader(const QStringList &arguments, const QString &currentFolder)
        : m_arguments(arguments), m_currentFolder(currentFolder)
    {}

    CommandLine::Parsed read()
    {
        // Set by the first "--" and never cleared, so a second "--" is an operand like any other
        // text.
        bool afterDashes = false;
        // The walk stops at the first error, so that is the one reported and later arguments can't
        // overwrite it.
        for (m_at = 0; m_at < m_arguments.size() && !m_error; ++m_at) {
            const QString &argument = m_arguments.at(m_at);
            // A lone "-" is shorter than two characters and so counts as a path. An empty argument
            // comes this way too, and operand() refuses it.
            if (afterDashes || argument.size() < 2 || !argument.startsWith(u'-'))
                operand(argument);
            else if (argument == "--"_L1)
                afterDashes = true;
            else
                option(argument);
        }
        // What would be opened or acted on. --at-login and "-name value" pairs aren't counted, so
        // they may stand beside --screenshot or a verb.
        const bool handsOver = m_line.service || !m_line.links.isEmpty() || !m_line.paths.isEmpty();
        if (!m_error && m_line.screenshots && (handsOver || m_line.verb))
            m_error = badUse(u"--screenshot runs alone."_s);
        // Counts the raw arguments, not the parsed results: "--help --version" and "--at-login
        // --help" both have two and are refused.
        if (!m_error && m_line.told && m_arguments.size() > 1)
            m_error = badUse(u"--help and --version run alone."_s);
        if (!m_error && m_line.verb && handsOver)
            m_error =
                badUse(u"--sort-folder, --sort-downloads and --find run alone, without links, paths or --service."_s);
        // An error wins over everything already gathered in m_line, which is dropped.
        if (m_error)
            return *m_error;
        return m_line;
    }

private:
    void option(const QString &option)
    {
        if (option == "--help"_L1 || option == "-h"_L1) {
            m_line.told = CommandLine::usage();
        } else if (option == "--version"_L1) {
            m_line.told = CommandLine::version();
        } else if (option == "--at-login"_L1) {
            m_line.atLogin = true;
        } else if (option == "--service"_L1) {
            // A missing value becomes an empty name, which serviceNamed() doesn't know, so it
            // gives the same message as a wrong one.
            const auto kind = value();
            if (const auto service = CommandLine::serviceNamed(kind.value_or(QString())))
                setService(*service);
            else
                m_error = badUse(u"--service takes sort, rename, rename-now or why."_s);
        } else if (option == "--sort-folder"_L1) {
            const auto folder = value();
            // An empty folder has to be refused here: absolute() would turn it into the current
            // folder, which would then be sorted.
            if (!folder || folder->isEmpty())
                m_error = u"Which folder should Quillory sort?"_s;
            else if (setVerb(CommandLine::Verb::sortFolder))
                m_line.folder = absolute(*folder).path();
        } else if (option == "--sort-downloads"_L1) {
            setVerb(CommandLine::Verb::sortDownloads);
        } else if (option == "--find"_L1) {
            // Only a missing text is an error; an empty one is taken as it is, unlike the empty
            // folder of --sort-folder.
            const auto text = value();
            if (!text)
                m_error = badUse(u"--find needs the text to look for."_s);
            else if (setVerb(CommandLine::Verb::find))
                m_line.text = *text;
        } else if (option == "--screenshot"_L1) {
            const auto folder = value();
            if (!folder || folder->isEmpty())
                m_error = badUse(u"--screenshot needs the folder to draw the pictures into."_s);
            else
                m_line.screenshots = absolute(*folder).path();
        } else if (option.startsWith("--"_L1)) {
            // Has to come after every known "--" option, and before the branch for "-name value"
            // pairs, which would otherwise swallow a mistyped option together with the argument
            // behind it.
            m_error = badUse(u"Unknown option "_s + option + u'.');
        } else if (!value()) {
            // Reached by "-name" options. The value is read only to be stepped over; the condition
            // itself moves m_at past it.
            m_error = badUse(option + u" needs a value."_s);
        }
    }

    // The argument after the option, taken with it; nothing at the end or at "--".
    std::optional<QString> value()
    {
        // The "--" is left unread, so the walk still meets it and treats what follows as operands.
        if (m_at + 1 >= m_arguments.size() || m_arguments.at(m_at + 1) == "--"_L1)
            return std::nullopt;
        // With "--find tax a.pdf", m_at goes from 0 to 1 here and the loop's own step takes it to
        // 2, so "tax" is not read as a path. A value may start with a dash: "-name -5" takes "-5".
        return m_arguments.at(++m_at);
    }

    void setService(CommandLine::Service service)
    {
        // Naming the same service twice is refused as well.
        if (m_line.service)
            m_error = badUse(u"--service is given once."_s);
        m_line.service = service;
    }

    bool setVerb(CommandLine::Verb verb)
    {
        if (m_line.verb)
            m_error = badUse(u"Give one of --sort-folder, --sort-downloads and --find."_s);
        m_line.verb = verb;
        // No error was set before this call, as the walk would have ended, so false means a verb
        // had already been given. The callers then leave the folder or text alone.
        return !m_error;
    }

    // A file-manager action hands over file names only, whatever they look like.
    void operand(const QString &argument)
    {
        // Without this an empty path would resolve to the current folder.
        if (argument.isEmpty())
            m_error = badUse(u"An empty argument is no link or path."_s);
        else if (!m_line.service && CommandLine::isLink(argument))
            m_line.links.append(argument);
        else
            m_line.paths.append(absolute(argument));
    }

    FileUrl absolute(const QString &argument) const
    {
        if (argument.startsWith("file://"_L1)) {
            const QUrl url(argument);
            if (url.isValid() && url.isLocalFile())
                return FileUrl::fromPath(url.toLocalFile());
        }
        // An absolute argument stays as it is; "a.pdf" with the current folder "/home/you" becomes
        // "/home/you/a.pdf".
        return FileUrl::fromPath(QDir(m_currentFolder).absoluteFilePath(argument));
    }

    // References to the caller's values: a Reader must not outlive the parse() call that made it.
    const QStringList &m_arguments;
    const QString &m_currentFolder;
    // Index of the argument being read, moved by both the loop in read() and value().
    qsizetype m_at = 0;
    CommandLine m_line;
    // While it is set, the result is this text and not m_line.
    std::optional<QString> m_error;
};

} // namespace

CommandLine::Parsed CommandLine::parse(const QStringList &arguments, const QString &currentFolder)
{
    return Reader(arguments, currentFolder).read();
}

QString CommandLine::usage()
{
    return u"Usage: quillory [--at-login] [-name value]… [--] [LINK|PATH]…\n"
           u"       quillory --service sort|rename|rename-now|why -- PATH…\n"
           u"       quillory --sort-folder DIR | --sort-downloads | --find TEXT\n"
           u"       quillory --screenshot DIR\n"
           u"       quillory --help | --version\n"
           u"\n"
           u"Without options, opens Quillory, or brings the running one forward, and hands it the links and paths.\n"
           u"  --at-login            start in the tray, with no window\n"
           u"  -name value           a launch argument that wins over the stored preference of that name\n"
           u"  --service ACTION      as the file manager asks: sort the files, review new names for them, rename\n"
           u"                        them where they are at once, or tell why the first one has its name\n"
           u"  --sort-folder DIR     sort the loose files of DIR now and print what was done\n"
           u"  --sort-downloads      sort the Downloads folder now and print what was done\n"
           u"  --find TEXT           show the window searching for TEXT\n"
           u"  --screenshot DIR      draw the windows into DIR over a throw-away profile\n"
           u"  -h, --help            print this help\n"
           u"  --version             print the version\n"
           u"Exit status: 0 when done, 1 when Quillory failed, 2 on bad use."_s;
}

QString CommandLine::version()
{
    return QString::fromLatin1(Project::name) + u' ' + QString::fromLatin1(Project::version);
}

QString CommandLine::serviceName(Service service)
{
    // The enumerator is the index, so a new service needs its name at the same place in
    // serviceNames.
    return QString::fromLatin1(serviceNames[static_cast<std::size_t>(service)]);
}

std::optional<CommandLine::Service> CommandLine::serviceNamed(const QString &name)
{
    for (std::size_t at = 0; at < serviceNames.size(); ++at)
        if (name == QLatin1StringView(serviceNames[at]))
            return static_cast<Service>(at);
    return std::nullopt;
}

bool CommandLine::isLink(const QString &argument)
{
    static const QRegularExpression scheme(u"^([A-Za-z][A-Za-z0-9+.-]*)://"_s);
    // This scheme needs no slashes, so the pattern below would miss "quillory:sort".
    if (argument.startsWith(u"quillory:"_s))
        return true;
    const auto match = scheme.match(argument);
    return match.hasMatch() && match.captured(1).compare("file"_L1, Qt::CaseInsensitive) != 0;
}

} // namespace pellam
