/*
 * Serves the three scanner endpoints through a FixtureHttpServer. Every handler first calls
 * arrive, which decodes and records the body, then blocks while its path is held. The handler then
 * answers under the mutex and logs "answered". All shared state is guarded by mutex_, because the
 * handlers run on the HTTP server's threads while the test calls the other methods. The released_
 * condition variable wakes blocked handlers when release_answers or the destructor clears a hold,
 * and held reports how many are blocked.
 */
#include "support/scanner_queue_server.h"

#include <httplib.h>

#include <QRegularExpression>

#include "data/text_routines.h"
#include "scanning/scan_codec.h"
#include "scanning/scan_commands.h"

namespace test_support {

namespace {

// Copies a scripted reply's status, headers, body and content type into the response.
void answer(httplib::Response& res, const FixtureHttpServer::Reply& reply) {
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  res.set_content(reply.body, reply.content_type);
}

void answer_text(httplib::Response& res, const std::string& body) { answer(res, {200, "text/html", {}, body}); }

}  // namespace

ScannerQueueServer::ScannerQueueServer(quint8 request_mask, quint8 reply_mask, int port)
    : request_mask_(request_mask), reply_mask_(reply_mask), http_(port) {
  http_.route_handler(scanning::kLoginPath, [this](const httplib::Request& req, httplib::Response& res) {
    // Waits outside the lock, so other requests and the test's calls can proceed while this one is
    // held.
    const std::string command = arrive(scanning::kLoginPath, req.body);
    {
      std::lock_guard lock(mutex_);
      // The lock covers reading the scripted answer, because set_login_answer may change it from
      // the test's thread.
      if (login_answer_)
        answer(res, *login_answer_);
      else
        answer_text(res, "OK");
    }
    log_answered(command);
  });
  http_.route_handler(scanning::kReadPath, [this](const httplib::Request& req, httplib::Response& res) {
    const std::string command = arrive(scanning::kReadPath, req.body);
    {
      std::lock_guard lock(mutex_);
      if (read_answer_)
        answer(res, *read_answer_);
      else
        answer_text(res, read_reply(QString::fromStdString(command)));
    }
    log_answered(command);
  });
  http_.route_handler(scanning::kDeletePath, [this](const httplib::Request& req, httplib::Response& res) {
    const std::string command = arrive(scanning::kDeletePath, req.body);
    // A command is split on '|'. For example, "del|12|" gives ["del", "12", ""] and removes the
    // entry with id "12".
    const QStringList parts = QString::fromStdString(command).split(u'|');
    {
      std::lock_guard lock(mutex_);
      // When deletes are off, or the command is not a del, nothing is removed, but the answer is
      // still "OK".
      if (apply_deletes_ && parts.size() >= 2 && parts[0] == u"del")
        std::erase_if(queue_, [&](const Entry& e) { return e.id == parts[1]; });
      answer_text(res, "OK");
    }
    log_answered(command);
  });
}

// Runs before the members go. Any handler blocked in arrive is released and can finish while http_
// still exists, because http_ is destroyed first among the members.
ScannerQueueServer::~ScannerQueueServer() {
  {
    std::lock_guard lock(mutex_);
    held_paths_.clear();
  }
  released_.notify_all();
}

std::string ScannerQueueServer::arrive(const std::string& path, const std::string& body) {
  // Recorded before waiting, so a held request already shows in commands and as "received" in the
  // log.
  const std::string command = record(body);
  std::unique_lock lock(mutex_);
  ++waiting_[path];
  // The predicate is checked again after every wake-up, so a notify for another path leaves this
  // one waiting.
  released_.wait(lock, [&] { return !held_paths_.contains(path); });
  --waiting_[path];
  return command;
}

// Called after the response is filled in, so "answered" follows "received" for the same command.
void ScannerQueueServer::log_answered(const std::string& command) {
  std::lock_guard lock(mutex_);
  exchange_log_ << QStringLiteral("answered ") + QString::fromStdString(command);
}

void ScannerQueueServer::hold_answers(const std::string& path) {
  std::lock_guard lock(mutex_);
  held_paths_.insert(path);
}

void ScannerQueueServer::release_answers(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    held_paths_.erase(path);
  }
  // Notifies after the lock is released, so the woken handlers can take it at once.
  released_.notify_all();
}

int ScannerQueueServer::held(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto it = waiting_.find(path);
  // Uses find rather than operator[], so asking about a path that has never been seen adds no
  // entry and gives 0.
  return it == waiting_.end() ? 0 : it->second;
}

QStringList ScannerQueueServer::exchange_log() const {
  std::lock_guard lock(mutex_);
  return exchange_log_;
}

QString ScannerQueueServer::host() const { return QStringLiteral("127.0.0.1:%1").arg(port()); }

// UTF-8, then Base64, then each byte XORed with the mask, then stream_to_text, then UTF-8 and
// Base64 again.
QString ScannerQueueServer::encode_payload(const QString& code_text, quint8 reply_mask) {
  QByteArray inner = code_text.toUtf8().toBase64();
  for (char& b : inner) b = static_cast<char>(static_cast<quint8>(b) ^ reply_mask);
  return QString::fromLatin1(stream_to_text(inner).toUtf8().toBase64());
}

QString ScannerQueueServer::decode_request(const std::string& body, quint8 request_mask) {
  // Base64 (line breaks skipped), UTF-8 to Windows-1250, mask, Base64, Windows-1250 text.
  QByteArray masked =
      text_to_cp1250(QString::fromUtf8(scanning::base64_skipping_others(QByteArray::fromStdString(body))));
  // XOR with the same mask undoes the masking step of the request encoding.
  for (char& b : masked) b = static_cast<char>(static_cast<quint8>(b) ^ request_mask);
  return stream_to_text(scanning::base64_skipping_others(masked));
}

std::string ScannerQueueServer::record(const std::string& body) {
  // Decoding uses no shared state, so it runs before the lock is taken.
  const QString command = decode_request(body, request_mask_);
  std::lock_guard lock(mutex_);
  commands_ << command;
  exchange_log_ << QStringLiteral("received ") + command;
  last_body_ = body;
  return command.toStdString();
}

// Collects every id_dev='…' value. For "in|(id_dev='A') or (id_dev='B')|" with entries 12 for A
// and 13 for B, the reply is "12|A|p12|13|B|p13|". With no match, the reply is empty. The caller
// holds the mutex.
std::string ScannerQueueServer::read_reply(const QString& command) const {
  static const QRegularExpression device_term(QStringLiteral("id_dev='([^']*)'"));
  QStringList devices;
  for (const QRegularExpressionMatch& m : device_term.globalMatch(command)) devices << m.captured(1);
  QString reply;
  for (const Entry& e : queue_)
    if (devices.contains(e.device)) reply += e.id + u'|' + e.device + u'|' + e.payload + u'|';
  return reply.toStdString();
}

QString ScannerQueueServer::enqueue(const QString& device, const QString& code_text) {
  return enqueue_payload(device, encode_payload(code_text, reply_mask_));
}

// Ids come from a counter starting at 12 that only grows, so an id is never reused, even after a
// delete.
QString ScannerQueueServer::enqueue_payload(const QString& device, const QString& payload) {
  std::lock_guard lock(mutex_);
  const QString id = QString::number(next_id_++);
  queue_.push_back({id, device, payload});
  return id;
}

QStringList ScannerQueueServer::queued_ids() const {
  std::lock_guard lock(mutex_);
  QStringList ids;
  for (const Entry& e : queue_) ids << e.id;
  return ids;
}

QStringList ScannerQueueServer::commands() const {
  std::lock_guard lock(mutex_);
  return commands_;
}

std::string ScannerQueueServer::last_body() const {
  std::lock_guard lock(mutex_);
  return last_body_;
}

// nullopt makes the login handler answer "OK" again.
void ScannerQueueServer::set_login_answer(std::optional<FixtureHttpServer::Reply> reply) {
  std::lock_guard lock(mutex_);
  login_answer_ = std::move(reply);
}

void ScannerQueueServer::apply_deletes(bool apply) {
  std::lock_guard lock(mutex_);
  apply_deletes_ = apply;
}

void ScannerQueueServer::set_read_answer(std::optional<FixtureHttpServer::Reply> reply) {
  std::lock_guard lock(mutex_);
  read_answer_ = std::move(reply);
}

}  // namespace test_support
