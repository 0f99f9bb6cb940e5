// The answer cache: question keys, one shared run per key, and the book kept in "answers.plist".
#include "LanguageModel/AnswerBook.h"

#include "Async/FirstAnswer.h"
#include "Foundation/Logging.h"
#include "Foundation/PlainText.h"
#include "Foundation/UnicodeText.h"
#include "LanguageModel/Engine.h"
#include "Reading/ContentCache.h"
#include "Records/ContentType.h"

#include <QCryptographicHash>

#include <charconv>

using namespace Qt::Literals::StringLiterals;

namespace pellam {

namespace {

// A plain text this long or longer is keyed by its digest, so copies of one paper share an answer.
constexpr qsizetype longestPlainKey = 79;
constexpr qsizetype digestBytes = 12;

bool conforms(const FileFacts &facts, const ContentType &group)
{
    return facts.type && facts.type->conforms(group);
}

// The shortest decimal text that reads back to the same double, always with a fractional part.
QString shortestDecimal(double value)
{
    char buffer[400]; // the longest fixed form of a double
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    if (!text.contains(u'.'))
        text += u".0"_s;
    return text;
}

std::optional<QString> textTail(const FileFacts &facts, const FileContent &content)
{
    const bool media = conforms(facts, ContentType::image()) || conforms(facts, ContentType::movie()) ||
                       conforms(facts, ContentType::audio());
    if (media)
        return std::nullopt;
    const QString plain = Classifier::plain(content.text);
    if (graphemeCount(plain) <= longestPlainKey)
        return std::nullopt;
    const QByteArray digest = QCryptographicHash::hash(plain.toUtf8(), QCryptographicHash::Sha256);
    return u":text:"_s + QString::fromLatin1(digest.left(digestBytes).toHex());
}

std::optional<QString> fileTail(const FileFacts &facts)
{
    const std::optional<FileIdentity> identity = ContentCache::identity(facts.url);
    if (!identity)
        return std::nullopt;
    const double modified = std::chrono::duration<double>(identity->modified.time_since_epoch()).count();
    return u":file:"_s + identity->key() + u':' + QString::number(identity->size) + u':' + shortestDecimal(modified);
}

} // namespace

// One run of the work for one key, shared by every asker that joins it. Its fields are touched under the book's
// lock; `book` is cleared when the book goes first.
struct AnswerBook::Run
{
    AnswerBook *book = nullptr;
    QString key;
    std::optional<std::optional<Judgement>> result;
    QList<std::shared_ptr<FirstAnswer<std::optional<Judgement>>>> askers;
};

AnswerBook::AnswerBook(std::chrono::milliseconds delay)
    : StoredCache(delay, u"Answer book"_s, FileWriting::Access::ownerOnly)
{}

AnswerBook::~AnswerBook()
{
    lockedAsIs([this] {
        for (const std::shared_ptr<Run> &run : std::as_const(m_waiting))
            run->book = nullptr;
    });
}

AnswerBook &AnswerBook::shared()
{
    static AnswerBook *book = new AnswerBook; // never destroyed: runs may end after static destruction began
    return *book;
}

QString AnswerBook::key(const FileFacts &facts, const FileContent &content, bool wantsName)
{
    QString key = wantsName ? u"name"_s : u"kind"_s;
    if (conforms(facts, ContentType::image()))
        key += u":p2"_s;
    if (std::optional<QString> tail = textTail(facts, content))
        return key + *tail;
    if (std::optional<QString> tail = fileTail(facts))
        return key + *tail;
    return key + u":path:"_s + facts.url.path();
}

qint64 AnswerBook::reused() const
{
    return lockedAsIs([this] { return m_reused; });
}

void AnswerBook::clear()
{
    m_answers.clear();
}

void AnswerBook::load(const QVariant &tree, const FileUrl &file)
{
    const QVariantMap saved = tree.toMap();
    const QVariant engine = saved.value(u"engine"_s);
    if (engine.typeId() != QMetaType::LongLong || engine.toLongLong() != Engine::version) {
        qCInfo(logLanguageModel) << "answer book" << file.path() << "is of another engine: not read";
        return;
    }
    QHash<QString, Judgement> answers;
    const QVariantMap stored = saved.value(u"answers"_s).toMap();
    for (auto entry = stored.begin(); entry != stored.end(); ++entry) {
        const std::optional<Judgement> judgement = Judgement::fromSaved(entry.value());
        if (!judgement) {
            qCWarning(logLanguageModel) << "answer book" << file.path() << "holds an unreadable answer: not read";
            return;
        }
        answers.insert(entry.key(), *judgement);
    }
    m_answers = std::move(answers);
}

std::function<QVariant()> AnswerBook::snapshot() const
{
    return [answers = m_answers] {
        QVariantMap stored;
        for (auto entry = answers.constBegin(); entry != answers.constEnd(); ++entry)
            stored.insert(entry.key(), entry.value().saved());
        return QVariant(QVariantMap{{u"engine"_s, qint64(Engine::version)}, {u"answers"_s, stored}});
    };
}

QCoro::Task<std::optional<Judgement>> AnswerBook::answer(QString key, Work work)
{
    // Either a stored answer, or the run to wait on (and whether this asker starts it).
    struct Found
    {
        std::optional<Judgement> known;
        std::shared_ptr<Run> run;
        bool starts = false;
    };
    const Found found = locked([&] {
        if (const auto known = m_answers.constFind(key); known != m_answers.constEnd()) {
            ++m_reused;
            return Found{*known, nullptr, false};
        }
        if (std::shared_ptr<Run> run = m_waiting.value(key)) {
            ++m_reused;
            return Found{std::nullopt, run, false};
        }
        auto run = std::make_shared<Run>(Run{this, key, std::nullopt, {}});
        m_waiting.insert(key, run);
        return Found{std::nullopt, run, true};
    });
    if (!found.run)
        co_return found.known;
    if (found.starts)
        start(found.run, std::move(work));
    auto asker = std::make_shared<FirstAnswer<std::optional<Judgement>>>();
    const std::optional<std::optional<Judgement>> done = lockedAsIs([&] {
        if (!found.run->result)
            found.run->askers.append(asker);
        return found.run->result;
    });
    if (done)
        co_return *done;
    co_return co_await asker->wait();
}

QCoro::Task<> AnswerBook::start(std::shared_ptr<Run> run, Work work)
{
    std::optional<Judgement> result;
    try {
        result = co_await work();
    } catch (const std::exception &error) {
        qCInfo(logLanguageModel) << "question" << run->key << "got no answer:" << error.what();
    }
    QList<std::shared_ptr<FirstAnswer<std::optional<Judgement>>>> askers;
    {
        // The book's lock guards the run too; a book already gone leaves only the askers to answer.
        AnswerBook *book = run->book;
        if (book) {
            book->lockedAsIs([&] {
                run->result = result;
                askers = std::exchange(run->askers, {});
                book->m_waiting.remove(run->key);
                if (result)
                    book->m_answers.insert(run->key, *result);
            });
            if (result)
                book->scheduleSave();
        } else {
            run->result = result;
            askers = std::exchange(run->askers, {});
        }
    }
    for (const auto &asker : std::as_const(askers))
        asker->give(result);
}

} // namespace pellam
