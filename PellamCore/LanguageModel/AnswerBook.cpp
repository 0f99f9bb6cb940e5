// The answer cache: question keys, one shared run per key, and the book kept in "answers.plist".
#include "LanguageModel/AnswerBook.h"

#include "Async/FirstAnswer.h"
#include "Foundation/Logging.h"
#include "Foundation/PlainText.h"
#include "Foundation/UnicodeText.h"
#include "LanguageModel/Engine.h"
#include "Platform/PropertyList.h"
#include "Reading/ContentCache.h"
#include "Records/ContentType.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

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
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, written.ptr - buffer);
    if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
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
    return u":file:"_s + ContentCache::key(*identity) + u':' + QString::number(identity->size) + u':' +
           shortestDecimal(modified);
}

} // namespace

// One run of the work for one key, shared by every asker that joins it. `book` is cleared when the book goes first.
struct AnswerBook::Run
{
    AnswerBook *book = nullptr;
    QString key;
    std::optional<std::optional<Judgement>> result;
    QList<std::shared_ptr<FirstAnswer<std::optional<Judgement>>>> askers;
};

AnswerBook::AnswerBook() : m_saving(std::make_unique<QTimer>())
{
    m_saving->setSingleShot(true);
    m_saving->setTimerType(Qt::CoarseTimer);
    QObject::connect(m_saving.get(), &QTimer::timeout, [this] { save(); });
}

AnswerBook::~AnswerBook()
{
    for (const std::shared_ptr<Run> &run : std::as_const(m_waiting))
        run->book = nullptr;
}

AnswerBook &AnswerBook::shared()
{
    static AnswerBook *book = new AnswerBook; // never destroyed: askers may outlive static destruction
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

void AnswerBook::use(std::optional<FileUrl> store)
{
    m_store = std::move(store);
    m_loaded = false;
    m_answers.clear();
}

void AnswerBook::load()
{
    m_loaded = true;
    if (!m_store)
        return;
    const std::optional<QVariant> tree = plist::read(*m_store);
    if (!tree)
        return;
    const QVariantMap saved = tree->toMap();
    if (saved.value(u"engine"_s).toLongLong() != Engine::version ||
        saved.value(u"engine"_s).typeId() != QMetaType::LongLong) {
        qCInfo(logLanguageModel) << "answer book" << m_store->path() << "is of another engine: not read";
        return;
    }
    QHash<QString, Judgement> answers;
    const QVariantMap stored = saved.value(u"answers"_s).toMap();
    for (auto entry = stored.begin(); entry != stored.end(); ++entry) {
        const std::optional<Judgement> judgement = Judgement::fromSaved(entry.value());
        if (!judgement) {
            qCWarning(logLanguageModel) << "answer book" << m_store->path() << "holds an unreadable answer: not read";
            return;
        }
        answers.insert(entry.key(), *judgement);
    }
    m_answers = std::move(answers);
}

QCoro::Task<std::optional<Judgement>> AnswerBook::answer(QString key, Work work)
{
    if (!m_loaded)
        load();
    if (const auto known = m_answers.constFind(key); known != m_answers.constEnd()) {
        ++m_reused;
        co_return *known;
    }
    std::shared_ptr<Run> run = m_waiting.value(key);
    if (run) {
        ++m_reused;
    } else {
        run = std::make_shared<Run>(Run{this, key, std::nullopt, {}});
        m_waiting.insert(key, run);
        start(run, std::move(work));
    }
    if (run->result)
        co_return *run->result;
    auto asker = std::make_shared<FirstAnswer<std::optional<Judgement>>>();
    run->askers.append(asker);
    co_return co_await asker->wait();
}

// The shared run: its own coroutine, so an asker that stops waiting does not stop it.
QCoro::Task<> AnswerBook::start(std::shared_ptr<Run> run, Work work)
{
    std::optional<Judgement> result;
    try {
        result = co_await work();
    } catch (const std::exception &error) {
        qCInfo(logLanguageModel) << "question" << run->key << "got no answer:" << error.what();
    }
    run->result = result;
    if (AnswerBook *book = run->book) {
        book->m_waiting.remove(run->key);
        if (result) {
            book->m_answers.insert(run->key, *result);
            book->scheduleSave();
        }
    }
    for (const auto &asker : std::as_const(run->askers))
        asker->give(result);
}

void AnswerBook::scheduleSave()
{
    if (!m_store)
        return;
    m_saving->start(saveDelay);
}

// The book holds what papers say: the file is made readable by its owner alone before it takes the name.
void AnswerBook::save()
{
    if (!m_store || !m_loaded)
        return;
    QVariantMap answers;
    for (auto entry = m_answers.constBegin(); entry != m_answers.constEnd(); ++entry)
        answers.insert(entry.key(), entry.value().saved());
    const std::optional<QByteArray> bytes =
        plist::encode(QVariantMap{{u"engine"_s, qint64(Engine::version)}, {u"answers"_s, answers}});
    if (!bytes) {
        qCWarning(logLanguageModel) << "answer book could not be encoded";
        return;
    }
    const QString path = m_store->path();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(*bytes) == bytes->size() && file.commit();
    if (!written)
        qCWarning(logLanguageModel) << "answer book" << path << "not written:" << file.errorString();
}

} // namespace pellam
