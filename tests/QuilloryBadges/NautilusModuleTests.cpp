// The GNOME Files module through GNOME Files' own interface: loaded with dlopen, started by its entry points, its
// providers fed file infos of the test's own making, on a session bus of the test's own.
#include "MainLoopWaits.h"
#include "Model/HistoryNotice.h"
#include "Support/PrivateBus.h"
#include "Support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <nautilus-extension.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace pellam;
using namespace Qt::Literals::StringLiterals;

namespace {

// A file info as GNOME Files hands one to its extensions: a location, and what the extension does to it.
struct FakeFileInfo
{
    GObject parent;
    GFile *location;
    std::vector<std::string> *emblems;
    int invalidations;
};

GFile *fakeLocation(NautilusFileInfo *info)
{
    return G_FILE(g_object_ref(reinterpret_cast<FakeFileInfo *>(info)->location));
}

void fakeAddEmblem(NautilusFileInfo *info, const char *name)
{
    reinterpret_cast<FakeFileInfo *>(info)->emblems->push_back(name);
}

void fakeInvalidate(NautilusFileInfo *info)
{
    ++reinterpret_cast<FakeFileInfo *>(info)->invalidations;
}

void fakeFinalize(GObject *object)
{
    auto *fake = reinterpret_cast<FakeFileInfo *>(object);
    g_object_unref(fake->location);
    delete fake->emblems;
    G_OBJECT_CLASS(g_type_class_peek(G_TYPE_OBJECT))->finalize(object);
}

GType fakeFileInfoType()
{
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(GObjectClass);
        info.class_init = [](gpointer klass, gpointer) { G_OBJECT_CLASS(klass)->finalize = fakeFinalize; };
        info.instance_size = sizeof(FakeFileInfo);
        const GType registered = g_type_register_static(G_TYPE_OBJECT, "BadgesTestFileInfo", &info, GTypeFlags(0));
        const GInterfaceInfo fileInfo{[](gpointer iface, gpointer) {
                                          auto *file = static_cast<NautilusFileInfoInterface *>(iface);
                                          file->get_location = fakeLocation;
                                          file->add_emblem = fakeAddEmblem;
                                          file->invalidate_extension_info = fakeInvalidate;
                                      },
                                      nullptr, nullptr};
        g_type_add_interface_static(registered, NAUTILUS_TYPE_FILE_INFO, &fileInfo);
        return registered;
    }();
    return type;
}

// One fake file info, released with the object.
class Info
{
public:
    explicit Info(GFile *location)
        : m_object(reinterpret_cast<FakeFileInfo *>(g_object_new(fakeFileInfoType(), nullptr)))
    {
        m_object->location = location;
        m_object->emblems = new std::vector<std::string>;
    }
    static Info at(const std::string &path) { return Info(g_file_new_for_path(path.c_str())); }
    Info(Info &&other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}
    ~Info()
    {
        if (m_object)
            g_object_unref(m_object);
    }

    NautilusFileInfo *get() const { return NAUTILUS_FILE_INFO(m_object); }
    const std::vector<std::string> &emblems() const { return *m_object->emblems; }
    int invalidations() const { return m_object->invalidations; }
    void reset() const
    {
        m_object->emblems->clear();
        m_object->invalidations = 0;
    }

private:
    FakeFileInfo *m_object;
};

// GNOME Files' side of a module: a type module that is always loaded, since the test loaded the file itself.
GType hostModuleType()
{
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(GTypeModuleClass);
        info.class_init = [](gpointer klass, gpointer) {
            G_TYPE_MODULE_CLASS(klass)->load = [](GTypeModule *) -> gboolean { return TRUE; };
            G_TYPE_MODULE_CLASS(klass)->unload = [](GTypeModule *) {};
        };
        info.instance_size = sizeof(GTypeModule);
        return g_type_register_static(G_TYPE_TYPE_MODULE, "BadgesTestHost", &info, GTypeFlags(0));
    }();
    return type;
}

std::string historyPath()
{
    return qgetenv("XDG_DATA_HOME").toStdString() + "/Pellam/history.json";
}

// A history of live entries at `paths`, written as the application writes destinations (file URLs).
QByteArray historyOf(const std::vector<std::string> &paths)
{
    QByteArray text = "[";
    for (const std::string &path : paths) {
        if (text.size() > 1)
            text += ',';
        char *uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
        text += R"({"to":")" + QByteArray(uri) + R"(","undone":false,"summary":"x"})";
        g_free(uri);
    }
    return text + "]";
}

void writeFile(const std::string &path, const QByteArray &text)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
}

// The module, loaded and started once per test program, with the history below and the session bus of its own.
class LoadedModule : public testing::Environment
{
public:
    static inline GType provider = 0;
    static inline test::PrivateBus *bus = nullptr;

    void SetUp() override
    {
        // Places without a local path stay plain URIs, whatever virtual file systems the machine has.
        g_setenv("GIO_USE_VFS", "local", TRUE);
        bus = new test::PrivateBus;
        ASSERT_TRUE(bus->isRunning());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address().toUtf8());
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(historyPath()).section(u'/', 0, -2)));
        writeFile(historyPath(), historyOf({"/home/me/Downloads/scan 1.pdf", "/home/me/Sorted/Caf\u00e9 Bill.pdf"}));

        void *module = dlopen(QUILLORY_NAUTILUS_MODULE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(module, nullptr) << dlerror();
        using Initialize = void (*)(GTypeModule *);
        using ListTypes = void (*)(const GType **, int *);
        const auto initialize = reinterpret_cast<Initialize>(dlsym(module, "nautilus_module_initialize"));
        const auto listTypes = reinterpret_cast<ListTypes>(dlsym(module, "nautilus_module_list_types"));
        ASSERT_TRUE(initialize && listTypes && dlsym(module, "nautilus_module_shutdown"));
        auto *host = G_TYPE_MODULE(g_object_new(hostModuleType(), nullptr));
        ASSERT_TRUE(g_type_module_use(host));
        initialize(host);
        const GType *types = nullptr;
        int count = 0;
        listTypes(&types, &count);
        ASSERT_EQ(count, 1);
        provider = types[0];
    }

    // The bus goes with the program. The process's session connection would end the process when its bus goes away.
    void TearDown() override
    {
        if (GDBusConnection *session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
            g_dbus_connection_set_exit_on_close(session, FALSE);
            g_object_unref(session);
        }
        delete bus;
        bus = nullptr;
    }
};

const testing::Environment *const loaded = testing::AddGlobalTestEnvironment(new LoadedModule);

// A new provider, as GNOME Files makes one of the listed type.
struct Provider
{
    GObject *object = G_OBJECT(g_object_new(LoadedModule::provider, nullptr));
    ~Provider() { g_object_unref(object); }
    NautilusInfoProvider *info() const { return NAUTILUS_INFO_PROVIDER(object); }
    NautilusMenuProvider *menu() const { return NAUTILUS_MENU_PROVIDER(object); }
};

// Asks for the file's info as GNOME Files does, with the closure a late answer would call; the module answers at once.
void answer(const Provider &provider, const Info &info)
{
    GClosure *lateAnswer = g_cclosure_new(G_CALLBACK(+[] { ADD_FAILURE() << "answered late"; }), nullptr, nullptr);
    g_closure_ref(lateAnswer);
    g_closure_sink(lateAnswer);
    NautilusOperationHandle *handle = nullptr;
    EXPECT_EQ(nautilus_info_provider_update_file_info(provider.info(), info.get(), lateAnswer, &handle),
              NAUTILUS_OPERATION_COMPLETE);
    g_closure_unref(lateAnswer);
}

struct MenuItem
{
    std::string name;
    std::string label;
    std::string icon;
};

std::vector<MenuItem> describe(GList *items)
{
    std::vector<MenuItem> described;
    for (GList *item = items; item; item = item->next) {
        char *name = nullptr;
        char *label = nullptr;
        char *icon = nullptr;
        g_object_get(item->data, "name", &name, "label", &label, "icon", &icon, nullptr);
        described.push_back({name ? name : "", label ? label : "", icon ? icon : ""});
        g_free(name);
        g_free(label);
        g_free(icon);
    }
    return described;
}

// A program named "quillory" first on PATH that writes its arguments, one a line, into a file of the folder.
class RecordingStub
{
public:
    RecordingStub() : m_keptPath(qgetenv("PATH"))
    {
        m_record = m_folder.filePath(u"argv"_s).toStdString();
        const QString script = m_folder.write(
            u"bin/quillory"_s, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + QByteArray::fromStdString(m_record) +
                                   ".part' && mv '" + QByteArray::fromStdString(m_record) + ".part' '" +
                                   QByteArray::fromStdString(m_record) + "'\n");
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", m_folder.filePath(u"bin"_s).toUtf8() + ':' + m_keptPath);
        GFile *folder = g_file_new_for_path(qPrintable(m_folder.path()));
        m_monitor = g_file_monitor_directory(folder, G_FILE_MONITOR_NONE, nullptr, nullptr);
        g_object_unref(folder);
    }
    ~RecordingStub()
    {
        g_object_unref(m_monitor);
        qputenv("PATH", m_keptPath);
    }

    // The arguments of the stub's run, waited for (the folder's watch wakes the wait).
    std::vector<std::string> arguments() const
    {
        if (!test::runUntil([this] { return g_file_test(m_record.c_str(), G_FILE_TEST_EXISTS); }))
            return {};
        QFile file(QString::fromStdString(m_record));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        std::vector<std::string> lines;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (!line.isEmpty())
                lines.push_back(line.toStdString());
        }
        return lines;
    }

private:
    test::TempFolder m_folder;
    QByteArray m_keptPath;
    std::string m_record;
    GFileMonitor *m_monitor = nullptr;
};

} // namespace

TEST(NautilusModule, ListsOneProviderOfInfoAndMenus)
{
    ASSERT_NE(LoadedModule::provider, GType(0));
    EXPECT_TRUE(g_type_is_a(LoadedModule::provider, NAUTILUS_TYPE_INFO_PROVIDER));
    EXPECT_TRUE(g_type_is_a(LoadedModule::provider, NAUTILUS_TYPE_MENU_PROVIDER));
}

TEST(NautilusModuleBadges, PutsTheEmblemOnSortedFilesOnly)
{
    const Provider provider;
    const std::pair<Info, bool> cases[] = {
        {Info::at("/home/me/Downloads/scan 1.pdf"), true},
        {Info::at("/home/me/Sorted/Caf\u00e9 Bill.pdf"), true},
        {Info::at("/home/me/Downloads/Scan 1.pdf"), false},
        {Info::at("/home/me/Downloads/scan 2.pdf"), false},
        {Info::at("/home/me/Downloads"), false},
        {Info(g_file_new_for_uri("trash:///scan%201.pdf")), false},
    };
    for (const auto &[info, sorted] : cases) {
        answer(provider, info);
        char *uri = g_file_get_uri(reinterpret_cast<FakeFileInfo *>(info.get())->location);
        EXPECT_EQ(info.emblems(),
                  sorted ? std::vector<std::string>{"emblem-quillory-sorted"} : std::vector<std::string>{})
            << uri;
        g_free(uri);
    }
}

TEST(NautilusModuleMenu, OffersFourCommandsForOneItemThreeForMoreNoneForTheBackground)
{
    const Provider provider;
    const Info one = Info::at("/home/me/Downloads/scan 1.pdf");
    const Info two = Info::at("/home/me/Downloads/b.pdf");
    const Info gone = Info(g_file_new_for_uri("trash:///b.pdf"));

    GList *single = g_list_append(nullptr, one.get());
    GList *items = nautilus_menu_provider_get_file_items(provider.menu(), single);
    const std::vector<MenuItem> four = describe(items);
    const char *labels[] = {"Rename with Quillory", "Review Names First\u2026", "Sort with Quillory", "Why This Name?"};
    ASSERT_EQ(four.size(), 4u);
    for (size_t n = 0; n < four.size(); ++n) {
        EXPECT_EQ(four[n].label, labels[n]);
        EXPECT_EQ(four[n].icon, "quillory-blossom");
    }
    EXPECT_EQ(four[0].name, "QuilloryBadges::rename-now");
    nautilus_menu_item_list_free(items);

    GList *pair = g_list_append(g_list_append(nullptr, one.get()), two.get());
    items = nautilus_menu_provider_get_file_items(provider.menu(), pair);
    const std::vector<MenuItem> three = describe(items);
    ASSERT_EQ(three.size(), 3u);
    for (size_t n = 0; n < three.size(); ++n)
        EXPECT_EQ(three[n].label, labels[n]);
    nautilus_menu_item_list_free(items);

    EXPECT_EQ(nautilus_menu_provider_get_background_items(provider.menu(), one.get()), nullptr);
    EXPECT_EQ(nautilus_menu_provider_get_file_items(provider.menu(), nullptr), nullptr);
    GList *nowhere = g_list_append(nullptr, gone.get());
    EXPECT_EQ(nautilus_menu_provider_get_file_items(provider.menu(), nowhere), nullptr)
        << "nothing with a local path: nothing to hand over";
    g_list_free(single);
    g_list_free(pair);
    g_list_free(nowhere);
}

// A command starts "quillory -- LINK" from PATH with argv alone: the link arrives as one argument, exactly.
TEST(NautilusModuleMenu, StartsQuilloryWithTheLink)
{
    struct Case
    {
        std::vector<std::string> paths;
        size_t command;
        const char *link;
    };
    const Case cases[] = {
        {{"/home/me/Downloads/scan 1.pdf"}, 0, "quillory://rename-now?path=/home/me/Downloads/scan%201.pdf"},
        {{"/home/me/Downloads/scan 1.pdf"}, 3, "quillory://why?path=/home/me/Downloads/scan%201.pdf"},
        {{"/home/me/Downloads/b.pdf", "/home/me/Downloads/a & $(x) 'q'.pdf"},
         2,
         "quillory://sort?path=/home/me/Downloads/b.pdf&path=/home/me/Downloads/a%20%26%20$(x)%20'q'.pdf"},
        {{"/home/me/Downloads/Some Folder"}, 1, "quillory://rename?path=/home/me/Downloads/Some%20Folder"},
    };
    const Provider provider;
    for (const Case &c : cases) {
        const RecordingStub stub;
        std::vector<Info> infos;
        GList *files = nullptr;
        for (const std::string &path : c.paths) {
            infos.push_back(Info::at(path));
            files = g_list_append(files, infos.back().get());
        }
        GList *items = nautilus_menu_provider_get_file_items(provider.menu(), files);
        ASSERT_GT(g_list_length(items), c.command);
        nautilus_menu_item_activate(NAUTILUS_MENU_ITEM(g_list_nth_data(items, guint(c.command))));
        EXPECT_EQ(stub.arguments(), (std::vector<std::string>{"--", c.link}));
        nautilus_menu_item_list_free(items);
        g_list_free(files);
    }
}

namespace {

// Four files: two the history will badge first, then one of them put back and a third one sorted.
struct FourFiles
{
    explicit FourFiles(const std::string &folder)
        : kept(Info::at(folder + "/kept.pdf")), putBack(Info::at(folder + "/put back.pdf")),
          sorted(Info::at(folder + "/sorted.pdf")), never(Info::at(folder + "/never.pdf"))
    {}
    std::vector<const Info *> all() const { return {&kept, &putBack, &sorted, &never}; }
    void answer(const Provider &provider) const
    {
        for (const Info *info : all()) {
            info->reset();
            ::answer(provider, *info);
        }
    }
    std::vector<int> invalidations() const
    {
        std::vector<int> counts;
        for (const Info *info : all())
            counts.push_back(info->invalidations());
        return counts;
    }
    std::vector<bool> badged() const
    {
        std::vector<bool> badges;
        for (const Info *info : all())
            badges.push_back(!info->emblems().empty());
        return badges;
    }
    Info kept, putBack, sorted, never;
};

// Tells the module through the session bus it got, as the application does after a save, once a round trip on the
// module's connection (the process's session connection) has made sure its match rule reached the bus.
void postNotice()
{
    GDBusConnection *session = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(test::roundTrip(session));
    g_object_unref(session);
    HistoryNotice::post(LoadedModule::bus->connect(u"application"_s));
}

} // namespace

// The history changes through a second name of the file, which the folder's watch can't see: the notice alone makes
// the module reread it, and only the files whose badge changed are asked for again.
TEST(NautilusModuleReload, TheNoticeRereadsAndInvalidatesOnlyChangedFiles)
{
    const Provider provider;
    const FourFiles files("/home/me/Notice");
    files.answer(provider);
    EXPECT_EQ(files.badged(), (std::vector<bool>{false, false, false, false}));

    const test::TempFolder elsewhere;
    const std::string other = elsewhere.filePath(u"history.json"_s).toStdString();
    writeFile(other, historyOf({"/home/me/Notice/kept.pdf", "/home/me/Notice/put back.pdf"}));
    ASSERT_EQ(link(other.c_str(), (historyPath() + ".link").c_str()), 0);
    ASSERT_EQ(std::rename((historyPath() + ".link").c_str(), historyPath().c_str()), 0);
    postNotice();
    ASSERT_TRUE(
        test::runUntil([&files] { return files.kept.invalidations() > 0 && files.putBack.invalidations() > 0; }));
    EXPECT_EQ(files.invalidations(), (std::vector<int>{1, 1, 0, 0}));
    files.answer(provider);
    EXPECT_EQ(files.badged(), (std::vector<bool>{true, true, false, false}));

    writeFile(other, historyOf({"/home/me/Notice/kept.pdf", "/home/me/Notice/sorted.pdf"}));
    postNotice();
    ASSERT_TRUE(
        test::runUntil([&files] { return files.putBack.invalidations() > 0 && files.sorted.invalidations() > 0; }));
    EXPECT_EQ(files.invalidations(), (std::vector<int>{0, 1, 1, 0}));
    files.answer(provider);
    EXPECT_EQ(files.badged(), (std::vector<bool>{true, false, true, false}));
}

// With no notice at all, a new history renamed over the old one is seen by the folder's watch.
TEST(NautilusModuleReload, TheFolderWatchSeesTheFileReplaced)
{
    const Provider provider;
    const FourFiles files("/home/me/Watch");
    files.answer(provider);

    const std::string fresh = historyPath() + ".new";
    writeFile(fresh, historyOf({"/home/me/Watch/kept.pdf", "/home/me/Watch/sorted.pdf"}));
    ASSERT_EQ(std::rename(fresh.c_str(), historyPath().c_str()), 0);
    ASSERT_TRUE(
        test::runUntil([&files] { return files.kept.invalidations() > 0 && files.sorted.invalidations() > 0; }));
    EXPECT_EQ(files.invalidations(), (std::vector<int>{1, 0, 1, 0}));
    files.answer(provider);
    EXPECT_EQ(files.badged(), (std::vector<bool>{true, false, true, false}));
}
