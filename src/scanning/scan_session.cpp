#include "scanning/scan_session.h"

#include <QPointer>
#include <condition_variable>
#include <mutex>

#include "data/options/options.h"
#include "platform/http_worker.h"
#include "scanning/certificate_decoder.h"
#include "scanning/certificate_mapping.h"
#include "scanning/poll_timer.h"
#include "scanning/queue_reply.h"
#include "scanning/scan_commands.h"

namespace scanning {

namespace {
bool failed(const QString& reply) { return reply == QLatin1String(kFailureMarker); }
}  // namespace

// Tickets handed out on the interface thread in the order the exchanges are
// asked for; each worker waits for its ticket's turn and passes the turn on
// when its exchange is over (cut off or not).
class ScanSession::ServiceLine {
 public:
  unsigned long take_ticket() { return next_ticket_++; }

  class Turn {
   public:
    Turn(ServiceLine& line, unsigned long ticket) : line_(line) {
      std::unique_lock<std::mutex> lock(line_.mutex_);
      line_.turn_changed_.wait(lock, [&] { return line_.serving_ == ticket; });
    }
    ~Turn() {
      {
        const std::lock_guard<std::mutex> lock(line_.mutex_);
        ++line_.serving_;
      }
      line_.turn_changed_.notify_all();
    }

   private:
    ServiceLine& line_;
  };

 private:
  unsigned long next_ticket_ = 0;  // the interface thread's alone
  std::mutex mutex_;
  std::condition_variable turn_changed_;
  unsigned long serving_ = 0;
};

// What a worker makes of a queue read: the failure marker, or the entries
// whose payload the decoder took for a certificate, in queue order.
struct ScanSession::QueueRead {
  bool failed = false;
  struct Certificate {
    QString id;
    QString fields;
  };
  std::vector<Certificate> certificates;
};

ScanSession::ScanSession(ScannerServiceClient client, Options& opc, MemTable& tt, PollTimer& timer, QObject* parent)
    : QObject(parent),
      client_(std::move(client)),
      cancel_(platform::cancel_on_destroy(this)),
      service_line_(std::make_shared<ServiceLine>()),
      opc_(opc),
      tt_(tt),
      timer_(timer) {
  connect(&timer_, &PollTimer::tick, this, &ScanSession::Timer_skanerTimer);
}

bool ScanSession::terms_accepted() const { return opc_.get_opc_int(QStringLiteral("aztec_skaner_reg"), 0) == 1; }

bool ScanSession::sign_up_needed() const { return opc_.get_opc_int(QStringLiteral("aztec_skaner_reg"), 0) == 0; }

void ScanSession::FormCreate() {
  czytam_z_serwera_ = false;
  build_id_devs();
}

void ScanSession::FormShow() {
  if (!terms_accepted()) return;
  // The waiting indication only when polling really started.
  loguj([this](bool started) {
    if (!started) return;
    emit waiting_dots_running(true);
    emit waiting_label_shown(true);
  });
}

void ScanSession::build_id_devs() { id_devs_ = scanning::build_id_devs(opc_); }

bool ScanSession::tell(const char* text) {
  QPointer<ScanSession> alive(this);
  emit information(QString::fromUtf8(text));
  return !alive.isNull();
}

void ScanSession::stop_after_failure() {
  timer_.set_enabled(false);
  timer_.set_interval(kStoppedInterval);
}

void ScanSession::send(const char* path, const QString& command, bool abandon_with_session,
                       std::function<void(const QString&)> done) {
  ++in_flight_;
  platform::HttpWorker::start<QString>(
      this, abandon_with_session ? cancel_ : platform::CancelFlag{},
      [client = client_, line = service_line_, ticket = service_line_->take_ticket(),
       path = QString::fromLatin1(path), command](const platform::CancelFlag& cancel,
                                                  const platform::HttpWorker::Report&) {
        const ServiceLine::Turn in_turn(*line, ticket);
        return client.send_command(path, command, cancel);
      },
      [this, done = std::move(done)](QString reply) {
        --in_flight_;
        if (done) done(reply);
      });
}

void ScanSession::loguj(std::function<void(bool)> then) {
  if (!client_.configured()) {
    stop_after_failure();
    emit waiting_dots_running(false);
    emit waiting_label_shown(false);
    if (tell(kServiceNotConfiguredText) && then) then(false);
    return;
  }
  send(kLoginPath, login_command(id_devs_), true, [this, then = std::move(then)](const QString& reply) {
    if (failed(reply)) {
      stop_after_failure();
      emit waiting_dots_running(false);
      emit waiting_label_shown(false);
      if (tell(kConnectionProblemText) && then) then(false);
      return;
    }
    timer_.set_enabled(true);
    if (then) then(true);
  });
}

void ScanSession::Timer_skanerTimer() {
  if (timer_.interval() == kStoppedInterval) timer_.set_interval(kPollInterval);
  ++tag_;
  if (tag_ > kMaxTicks) {
    stop_after_failure();
    emit waiting_dots_running(false);
    if (!tell(kScanFailedText)) return;
    emit close_requested();
    // The dialog closes only after this tick, which still reads once: a
    // certificate scanned at the last moment is not lost.
  }
  if (tag_ == 1) timer_.set_interval(kPollInterval);
  if (!czytam_z_serwera_ && !id_devs_.isEmpty()) read_serwer();
}

void ScanSession::read_serwer() {
  czytam_z_serwera_ = true;
  ++in_flight_;
  platform::HttpWorker::start<QueueRead>(
      this, cancel_,
      [client = client_, line = service_line_, ticket = service_line_->take_ticket(),
       command = read_command(id_devs_)](const platform::CancelFlag& cancel, const platform::HttpWorker::Report&) {
        QueueRead read;
        QString reply;
        {
          const ServiceLine::Turn in_turn(*line, ticket);
          reply = client.send_command(QString::fromLatin1(kReadPath), command, cancel);
        }
        if (failed(reply)) {
          read.failed = true;
          return read;
        }
        for (const QueueEntry& entry : parse_queue_reply(reply)) {
          // An empty payload decodes to nothing: no certificate to look for.
          if (entry.payload.isEmpty()) continue;
          QString fields = DecodeValueW(client.decode_payload(entry.payload));
          // Not a certificate: it stays in the queue.
          if (!fields.isEmpty()) read.certificates.push_back({entry.id, std::move(fields)});
        }
        return read;
      },
      [this](QueueRead read) {
        --in_flight_;
        take_in(read);
      });
}

void ScanSession::take_in(const QueueRead& read) {
  if (read.failed) {
    stop_after_failure();
    czytam_z_serwera_ = false;
    tell(kConnectionProblemText);
    return;
  }
  for (const QueueRead::Certificate& certificate : read.certificates) {
    if (!write_certificate_into_quote(certificate.fields, tt_, today())) continue;
    // One certificate per quote: later scans stay queued for the next one.
    // The dialog ends once the service has let go of this one, so that the
    // logout never overtakes the delete.
    send(kDeletePath, delete_command(certificate.id), false, [this](const QString&) {
      czytam_z_serwera_ = false;
      emit close_requested();
    });
    return;
  }
  czytam_z_serwera_ = false;
}

void ScanSession::stop_polling() { timer_.set_enabled(false); }

void ScanSession::restart_with_identifiers() {
  build_id_devs();
  // After a failed login polling starts all the same and retries at the
  // first tick; without a configured service there is nothing to retry.
  loguj([this](bool) {
    if (!client_.configured() || id_devs_.isEmpty()) return;
    tag_ = 1;
    timer_.set_enabled(true);
    emit waiting_label_shown(true);
    emit waiting_dots_running(true);
  });
}

void ScanSession::FormClose() {
  timer_.set_enabled(false);
  emit waiting_dots_running(false);
  if (!client_.configured()) return;
  // Sent whether or not anyone is left to hear the answer.
  platform::HttpWorker::start<bool>(
      this, {},
      [client = client_, line = service_line_, ticket = service_line_->take_ticket(),
       command = logout_command(id_devs_)](const platform::CancelFlag&, const platform::HttpWorker::Report&) {
        const ServiceLine::Turn in_turn(*line, ticket);
        client.send_command(QString::fromLatin1(kLoginPath), command);
        return true;
      },
      [](bool) {});
}

}  // namespace scanning
