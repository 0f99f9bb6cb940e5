// One ONNX model run by ONNX Runtime through its C API, the library opened at run time from the model's folder.
#include "OnnxSession.h"

#include "Foundation/Logging.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>
#include <onnxruntime_c_api.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace pellam::reader {

namespace {

// Threads a run uses, the caller's among them: two read a picture in about two thirds of one's time.
constexpr int threads = 2;

// The library's API and the process's one environment; null when the library can't be opened.
struct Runtime
{
    const OrtApi *api = nullptr;
    OrtEnv *env = nullptr;
};

// One memory arena for every session of `env`, grown by what a run asks for: an arena for each session, grown by
// powers of two, raised the tool's peak past 600 MB. False when it could not be made.
bool sharedArenaIn(const OrtApi *api, OrtEnv *env)
{
    const char *keys[] = {"arena_extend_strategy"};
    const size_t values[] = {1}; // kSameAsRequested
    OrtArenaCfg *arena = nullptr;
    OrtMemoryInfo *memory = nullptr;
    OrtStatus *failed = api->CreateArenaCfgV2(keys, values, 1, &arena);
    if (!failed)
        failed = api->CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &memory);
    if (!failed)
        failed = api->CreateAndRegisterAllocator(env, memory, arena);
    api->ReleaseMemoryInfo(memory);
    api->ReleaseArenaCfg(arena);
    if (failed)
        qCWarning(logReading) << "paper reader: no shared memory arena:" << api->GetErrorMessage(failed);
    api->ReleaseStatus(failed);
    return !failed;
}

// The library in `folder` opened, with its environment; empty when it can't be.
Runtime opened(const QString &folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("libonnxruntime.so.1"));
    void *library = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        qCInfo(logReading) << "paper reader: no ONNX Runtime:" << dlerror();
        return Runtime();
    }
    using GetApiBase = const OrtApiBase *(*)();
    const auto getApiBase = reinterpret_cast<GetApiBase>(dlsym(library, "OrtGetApiBase"));
    const OrtApi *api = getApiBase ? getApiBase()->GetApi(ORT_API_VERSION) : nullptr;
    OrtEnv *env = nullptr;
    if (OrtStatus *failed = api ? api->CreateEnv(ORT_LOGGING_LEVEL_ERROR, "quillory-reader", &env) : nullptr) {
        api->ReleaseStatus(failed);
        api = nullptr;
    }
    if (api && !sharedArenaIn(api, env)) {
        api->ReleaseEnv(env);
        api = nullptr;
    }
    if (!api) {
        qCWarning(logReading) << "paper reader: ONNX Runtime at" << path << "does not offer API version"
                              << ORT_API_VERSION;
        return Runtime();
    }
    return Runtime{api, env};
}

// The library beside `model`, opened once for the process from the first folder that has it and kept open (its
// threads and allocations outlive any one session); null while none could be opened. Any thread.
const Runtime *runtimeBeside(const QString &model)
{
    static std::mutex guard;
    static Runtime runtime;
    const std::lock_guard lock(guard);
    if (!runtime.api)
        runtime = opened(QFileInfo(model).path());
    return runtime.api ? &runtime : nullptr;
}

// The message of a failed call, its status released.
std::string messageOf(const OrtApi *api, OrtStatus *status)
{
    std::string message = api->GetErrorMessage(status);
    api->ReleaseStatus(status);
    return message;
}

} // namespace

struct OnnxSession::Handles
{
    const OrtApi *api = nullptr;
    OrtSessionOptions *options = nullptr;
    OrtSession *session = nullptr;
    OrtMemoryInfo *memory = nullptr;
    std::string input;
    std::string output;

    ~Handles()
    {
        api->ReleaseMemoryInfo(memory);
        api->ReleaseSession(session);
        api->ReleaseSessionOptions(options);
    }

    // Throws with the message of a failed call.
    void check(OrtStatus *status) const
    {
        if (status)
            throw std::runtime_error(messageOf(api, status));
    }

    std::string nameOf(bool isInput) const
    {
        OrtAllocator *allocator = nullptr;
        check(api->GetAllocatorWithDefaultOptions(&allocator));
        char *name = nullptr;
        check(isInput ? api->SessionGetInputName(session, 0, allocator, &name)
                      : api->SessionGetOutputName(session, 0, allocator, &name));
        std::string copy = name;
        check(api->AllocatorFree(allocator, name));
        return copy;
    }
};

OnnxSession::OnnxSession(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

OnnxSession::~OnnxSession() = default;

std::unique_ptr<OnnxSession> OnnxSession::load(const QString &model)
{
    const Runtime *found = runtimeBeside(model);
    if (!found)
        return nullptr;
    const Runtime &runtime = *found;
    auto handles = std::make_unique<Handles>();
    handles->api = runtime.api;
    try {
        handles->check(runtime.api->CreateSessionOptions(&handles->options));
        // The caller's thread and one more, which sleeps between runs rather than spin: Tesseract reads on the
        // tool's other turns. The environment's arena keeps its memory between runs: memory handed back after each
        // run is faulted in afresh on the next, which costs several times the reading.
        handles->check(runtime.api->SetIntraOpNumThreads(handles->options, threads));
        handles->check(runtime.api->AddSessionConfigEntry(handles->options, "session.intra_op.allow_spinning", "0"));
        handles->check(runtime.api->SetInterOpNumThreads(handles->options, 1));
        handles->check(runtime.api->AddSessionConfigEntry(handles->options, "session.use_env_allocators", "1"));
        handles->check(runtime.api->SetSessionGraphOptimizationLevel(handles->options, ORT_ENABLE_ALL));
        handles->check(runtime.api->CreateSession(runtime.env, model.toLocal8Bit().constData(), handles->options,
                                                  &handles->session));
        handles->check(runtime.api->CreateCpuMemoryInfo(OrtDeviceAllocator, OrtMemTypeDefault, &handles->memory));
        handles->input = handles->nameOf(true);
        handles->output = handles->nameOf(false);
    } catch (const std::runtime_error &error) {
        qCWarning(logReading) << "paper reader: model" << model << "not loaded:" << error.what();
        return nullptr;
    }
    return std::unique_ptr<OnnxSession>(new OnnxSession(std::move(handles)));
}

cv::Mat OnnxSession::run(const cv::Mat &input)
{
    const Handles &h = *m_handles;
    const std::vector<int64_t> shape(input.size.p, input.size.p + input.dims);
    OrtValue *tensor = nullptr;
    h.check(h.api->CreateTensorWithDataAsOrtValue(h.memory, const_cast<float *>(input.ptr<float>()),
                                                  input.total() * sizeof(float), shape.data(), shape.size(),
                                                  ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &tensor));
    const char *inputName = h.input.c_str();
    const char *outputName = h.output.c_str();
    OrtValue *result = nullptr;
    OrtStatus *ran = h.api->Run(h.session, nullptr, &inputName, &tensor, 1, &outputName, 1, &result);
    h.api->ReleaseValue(tensor);
    h.check(ran);
    cv::Mat copy;
    try {
        OrtTensorTypeAndShapeInfo *info = nullptr;
        h.check(h.api->GetTensorTypeAndShape(result, &info));
        size_t dims = 0;
        OrtStatus *counted = h.api->GetDimensionsCount(info, &dims);
        std::vector<int64_t> outputShape(dims);
        OrtStatus *measured = counted ? nullptr : h.api->GetDimensions(info, outputShape.data(), dims);
        h.api->ReleaseTensorTypeAndShapeInfo(info);
        h.check(counted);
        h.check(measured);
        float *data = nullptr;
        h.check(h.api->GetTensorMutableData(result, reinterpret_cast<void **>(&data)));
        const std::vector<int> sizes(outputShape.cbegin(), outputShape.cend());
        copy = cv::Mat(int(sizes.size()), sizes.data(), CV_32F, data).clone();
    } catch (const std::runtime_error &) {
        h.api->ReleaseValue(result);
        throw;
    }
    h.api->ReleaseValue(result);
    return copy;
}

} // namespace pellam::reader
