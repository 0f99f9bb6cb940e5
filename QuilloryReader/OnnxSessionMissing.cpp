// The paper lane's model runner in a tool built without ONNX Runtime (npm was missing): no model ever loads.
#include "OnnxSession.h"

#include "Foundation/Logging.h"

namespace pellam::reader {

struct OnnxSession::Handles
{
};

OnnxSession::OnnxSession(std::unique_ptr<Handles> handles) : m_handles(std::move(handles)) {}

OnnxSession::~OnnxSession() = default;

std::unique_ptr<OnnxSession> OnnxSession::load(const QString &model)
{
    qCInfo(logReading) << "paper reader: built without ONNX Runtime;" << model << "not loaded";
    return nullptr;
}

cv::Mat OnnxSession::run(const cv::Mat &)
{
    return {};
}

} // namespace pellam::reader
