// One ONNX model run by ONNX Runtime, the library the paper lane loads from its folder when the tool starts.
#pragma once

#include <QString>

#include <opencv2/core.hpp>

#include <memory>

namespace pellam::reader {

// A model loaded into ONNX Runtime (`libonnxruntime.so.1` in the model's folder, opened once for the process from the
// first folder that has it, and kept open). Runs on the calling thread and one thread of its own, which sleeps between
// runs. Not thread-safe: one caller at a time. Made by load(), which logs why and gives null when the library or the
// model is missing or unreadable; run() throws std::runtime_error with ONNX Runtime's message on failure.
class OnnxSession
{
public:
    ~OnnxSession();
    OnnxSession(const OnnxSession &) = delete;
    OnnxSession &operator=(const OnnxSession &) = delete;

    [[nodiscard]] static std::unique_ptr<OnnxSession> load(const QString &model);

    // The model's first output for `input` (CV_32F, of the shape the model takes: N × C × H × W), in a matrix of the
    // output's shape that the session no longer touches.
    cv::Mat run(const cv::Mat &input);

private:
    struct Handles;
    explicit OnnxSession(std::unique_ptr<Handles> handles);
    std::unique_ptr<Handles> m_handles;
};

} // namespace pellam::reader
