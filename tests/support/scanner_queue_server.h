#pragma once
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/fixture_http_server.h"

namespace test_support {

// A stand-in for the phone scanner service on 127.0.0.1: the three
// endpoints, the service's encoding with the two masks, one queue of scanned
// codes per device. It reads every request the way the service does and
// keeps the decoded commands, so tests can see what the program sent.
// Answers of one endpoint can be held back until the test lets them go: a
// service slow on that endpoint, without any clock.
class ScannerQueueServer {
 public:
  ScannerQueueServer(quint8 request_mask, quint8 reply_mask, int port = 0);
  // Lets every held answer go before the server stops.
  ~ScannerQueueServer();

  bool ok() const { return http_.ok(); }
  int port() const { return http_.port(); }
  // "127.0.0.1:<port>", as the installation's host setting.
  QString host() const;

  // Queues a scanned code (the text the phone read) for `device`; returns its queue id.
  QString enqueue(const QString& device, const QString& code_text);
  // Queues a payload exactly as given, for payloads that decode to nothing useful.
  QString enqueue_payload(const QString& device, const QString& payload);
  // Ids still queued, in queue order.
  QStringList queued_ids() const;

  // The commands received, decoded, in order ("in|(id_dev='AB12CD34EF')|").
  QStringList commands() const;
  // The encoded body of the last request, as received.
  std::string last_body() const;
  // Every exchange as the service saw it, in order: "received <command>" when
  // a request came in, "answered <command>" when its answer went out.
  QStringList exchange_log() const;

  // Requests to `path` (one of the three endpoints) wait for their answer
  // until release_answers(path); the queue is read or changed only then.
  void hold_answers(const std::string& path);
  void release_answers(const std::string& path);
  // Requests to `path` waiting for their answer now.
  int held(const std::string& path) const;

  // false: deletes are answered as ever but their entries stay queued, as a
  // service that applies its deletes later; true (the start) restores it.
  void apply_deletes(bool apply);

  // Scripted answers instead of the normal ones; nullopt restores them.
  void set_login_answer(std::optional<FixtureHttpServer::Reply> reply);
  void set_read_answer(std::optional<FixtureHttpServer::Reply> reply);

  // The payload the service sends for a code text (the reply encoding).
  static QString encode_payload(const QString& code_text, quint8 reply_mask);
  // A request body back to the command text (the request encoding undone).
  static QString decode_request(const std::string& body, quint8 request_mask);

 private:
  struct Entry {
    QString id;
    QString device;
    QString payload;
  };
  std::string record(const std::string& body);
  // Logs the request, then waits while its endpoint is held.
  std::string arrive(const std::string& path, const std::string& body);
  void log_answered(const std::string& command);
  std::string read_reply(const QString& filter) const;

  quint8 request_mask_;
  quint8 reply_mask_;
  mutable std::mutex mutex_;
  std::vector<Entry> queue_;
  int next_id_ = 12;
  QStringList commands_;
  std::string last_body_;
  QStringList exchange_log_;
  std::set<std::string> held_paths_;
  std::map<std::string, int> waiting_;
  std::condition_variable released_;
  std::optional<FixtureHttpServer::Reply> login_answer_;
  std::optional<FixtureHttpServer::Reply> read_answer_;
  bool apply_deletes_ = true;
  // Last: its thread stops before the state above goes.
  FixtureHttpServer http_;
};

}  // namespace test_support
