/*
 * Runs requests on one QNetworkAccessManager, keeping each request's state in a shared Exchange
 * held by its reply's callbacks. A body either comes back in the reply or, when saveTo is set,
 * streams into a QSaveFile chunk by chunk. That file is committed only for an answered status
 * below 400. A timer can abort slow requests, and the finished handler turns the reply into an
 * HttpReply for done.
 */
#include "platform/qt_http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace vk {
namespace {

// What one request keeps while it runs.
struct Exchange {
  HttpTransport::Done done;
  std::unique_ptr<QSaveFile> file;
  bool timedOut = false;
  bool fileFailed = false;
};

// Errors of the connection itself, as opposed to a server's answer with an error status.
bool lostConnection(QNetworkReply::NetworkError error) {
  // Qt numbers connection and proxy errors below ContentAccessDenied; content and server errors
  // above it arrive with a real status and still count as answered.
  return (error > QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied) ||
         error == QNetworkReply::ProtocolFailure;
}

QNetworkRequest networkRequest(const HttpRequest& request) {
  QNetworkRequest out(QUrl(QString::fromStdString(request.url)));
  for (const auto& [name, value] : request.headers)
    out.setRawHeader(QByteArray::fromStdString(name), QByteArray::fromStdString(value));
  out.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                   request.followOtherOrigins ? QNetworkRequest::NoLessSafeRedirectPolicy
                                              : QNetworkRequest::SameOriginRedirectPolicy);
  // Cookies are the caller's business: the client neither keeps nor adds any of its own.
  out.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
  out.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
  return out;
}

HttpReply replyOf(QNetworkReply& reply, Exchange& exchange) {
  HttpReply out;
  const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
  out.status = status.isValid() ? status.toInt() : 0;
  // No status means no HTTP answer, and a time-out abort counts as unanswered even when headers
  // came first.
  out.answered = out.status > 0 && !lostConnection(reply.error()) && !exchange.timedOut;
  for (const auto& [name, value] : reply.rawHeaderPairs())
    out.headers.emplace_back(name.toLower().toStdString(), value.toStdString());

  if (!exchange.file) {
    out.body = reply.readAll().toStdString();
  } else if (out.answered && out.status < 400) {
    const QByteArray rest = reply.readAll();
    // The file is committed only if every earlier chunk and this rest were written whole;
    // otherwise the reply is unanswered and names the file as the failure.
    const bool written = !exchange.fileFailed && exchange.file->write(rest) == rest.size() &&
                         exchange.file->commit();
    if (!written) {
      out.answered = false;
      out.failure = "could not write " + exchange.file->fileName().toStdString();
    }
  } else {
    // Error statuses and failed exchanges leave no partial file behind.
    exchange.file->cancelWriting();
  }
  if (!out.answered && out.failure.empty())
    out.failure = exchange.timedOut ? "timed out" : reply.errorString().toStdString();
  return out;
}

}  // namespace

QtHttpTransport::QtHttpTransport() : manager_(std::make_unique<QNetworkAccessManager>()) {}

QtHttpTransport::~QtHttpTransport() = default;

void QtHttpTransport::send(HttpRequest request, Done done) {
  auto exchange = std::make_shared<Exchange>();
  exchange->done = std::move(done);
  if (!request.saveTo.empty()) {
    exchange->file = std::make_unique<QSaveFile>(QString::fromStdString(request.saveTo));
    if (!exchange->file->open(QIODevice::WriteOnly)) {
      // Answered on the event loop like every other reply.
      QTimer::singleShot(0, manager_.get(), [exchange, path = request.saveTo] {
        exchange->done({false, 0, {}, {}, "could not write " + path});
      });
      return;
    }
  }

  const QNetworkRequest networkReq = networkRequest(request);
  const QByteArray method = QByteArray::fromStdString(request.method);
  // Only a bodiless GET uses get(); any other method, or a GET with a body, goes through
  // sendCustomRequest with the method name as given.
  QNetworkReply* reply = request.body.empty() && method == "GET"
                             ? manager_->get(networkReq)
                             : manager_->sendCustomRequest(networkReq, method,
                                                           QByteArray::fromStdString(request.body));

  if (exchange->file) {
    QObject::connect(reply, &QIODevice::readyRead, reply, [reply, exchange] {
      const QByteArray chunk = reply->readAll();
      // A short write marks the exchange failed and aborts the reply; later chunks are dropped and
      // the file is never committed.
      if (exchange->fileFailed || exchange->file->write(chunk) == chunk.size()) return;
      exchange->fileFailed = true;
      reply->abort();
    });
  }
  if (request.progress) {
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [progress = request.progress](qint64 received, qint64 total) {
                       progress(received, total);
                     });
  }
  if (request.timeoutMs) {
    auto* timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, exchange] {
      exchange->timedOut = true;
      reply->abort();
    });
    // With timeoutToHeadOnly the timer stops once headers arrive, so a long download is not cut
    // off.
    if (request.timeoutToHeadOnly)
      QObject::connect(reply, &QNetworkReply::metaDataChanged, timer, &QTimer::stop);
    timer->start(*request.timeoutMs);
  }
  QObject::connect(reply, &QNetworkReply::finished, reply, lifetime_.guard([reply, exchange] {
    // deleteLater lets replyOf still read the reply; it is deleted once control returns to the
    // event loop.
    reply->deleteLater();
    HttpReply out = replyOf(*reply, *exchange);
    exchange->done(std::move(out));
  }));
}

}  // namespace vk
