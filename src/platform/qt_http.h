// The HTTP port on Qt's network stack: asynchronous on the thread's event loop, with
// per-request time-outs and replies streamed into a file.
#pragma once

#include <memory>

#include "core/cloud/lifetime.h"
#include "core/ports/http.h"

class QNetworkAccessManager;

namespace vk {

class QtHttpTransport : public HttpTransport {
 public:
  QtHttpTransport();
  ~QtHttpTransport() override;
  QtHttpTransport(const QtHttpTransport&) = delete;
  QtHttpTransport& operator=(const QtHttpTransport&) = delete;

  void send(HttpRequest request, Done done) override;

 private:
  std::unique_ptr<QNetworkAccessManager> manager_;
  Lifetime lifetime_;
};

}  // namespace vk
