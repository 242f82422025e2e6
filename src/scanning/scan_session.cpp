#include "scanning/scan_session.h"

#include <QPointer>

#include "data/options/options.h"
#include "platform/http_worker.h"
#include "scanning/certificate_decoder.h"
#include "scanning/certificate_mapping.h"
#include "scanning/poll_timer.h"
#include "scanning/queue_reply.h"
#include "scanning/scan_commands.h"
#include "scanning/taken_entries.h"

namespace scanning {

namespace {

bool failed(const QString& reply) { return reply == QLatin1String(kFailureMarker); }

// Runs one command in its turn. `skip_if` raised by the time the turn comes:
// nobody waits for the answer any more and the command stays unsent. Once
// sent, it keeps the turn until it has ended: nothing cuts it short.
QString exchange_in_turn(const ScannerServiceClient& client, ExchangeLine::Ticket ticket, const QString& path,
                         const QString& command, const platform::CancelFlag& skip_if) {
  const ExchangeLine::Turn in_turn(*client.exchange_line(), ticket);
  if (skip_if && skip_if->load()) return QString::fromLatin1(kFailureMarker);
  return client.send_command(path, command);
}

}  // namespace

// What a worker makes of a queue read: the failure marker, or the entries
// whose payload the decoder took for a certificate, in queue order.
struct ScanSession::QueueRead {
  bool failed = false;
  struct Certificate {
    QueueEntry entry;
    QString fields;
  };
  std::vector<Certificate> certificates;
};

ScanSession::ScanSession(ScannerServiceClient client, Options& opc, MemTable& tt, PollTimer& timer, QObject* parent)
    : QObject(parent),
      client_(std::move(client)),
      gone_(platform::cancel_on_destroy(this)),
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

void ScanSession::begin(Phase phase) {
  phase_ = phase;
  ++round_;
}

void ScanSession::FormShow() {
  if (!terms_accepted()) return;
  begin(Phase::waiting);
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

void ScanSession::send(const char* path, const QString& command, bool skip_once_gone,
                       std::function<void(const QString&)> done) {
  ++in_flight_;
  platform::HttpWorker::start<QString>(
      this, skip_once_gone ? gone_ : platform::CancelFlag{},
      [client = client_, ticket = client_.exchange_line()->take_ticket(), path = QString::fromLatin1(path),
       command](const platform::CancelFlag& gone, const platform::HttpWorker::Report&) {
        return exchange_in_turn(client, ticket, path, command, gone);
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
  send(kLoginPath, login_command(id_devs_), true, [this, round = round_, then = std::move(then)](const QString& reply) {
    // The agent has gone on meanwhile (the phones are being edited, a
    // certificate was taken, the dialog closed): this answer is stale.
    if (round != round_ || phase_ != Phase::waiting) return;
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
  if (phase_ != Phase::waiting) return;
  if (timer_.interval() == kStoppedInterval) timer_.set_interval(kPollInterval);
  ++tag_;
  if (tag_ > kMaxTicks) {
    stop_after_failure();
    emit waiting_dots_running(false);
    if (!tell(kScanFailedText)) return;
    // A reply that came in under the message may have taken a certificate.
    if (phase_ != Phase::waiting) return;
    // This tick still reads once and the dialog ends when that read is
    // answered: a certificate scanned at the last moment is not lost.
    phase_ = Phase::last_read;
  }
  if (tag_ == 1) timer_.set_interval(kPollInterval);
  if (!czytam_z_serwera_ && !id_devs_.isEmpty()) read_serwer();
  if (!czytam_z_serwera_) end_after_last_read();
}

void ScanSession::end_after_last_read() {
  if (phase_ == Phase::last_read) emit close_requested();
}

void ScanSession::read_serwer() {
  czytam_z_serwera_ = true;
  ++in_flight_;
  platform::HttpWorker::start<QueueRead>(
      this, gone_,
      [client = client_, ticket = client_.exchange_line()->take_ticket(),
       command = read_command(id_devs_)](const platform::CancelFlag& gone, const platform::HttpWorker::Report&) {
        QueueRead read;
        const QString reply = exchange_in_turn(client, ticket, QString::fromLatin1(kReadPath), command, gone);
        if (failed(reply)) {
          read.failed = true;
          return read;
        }
        for (const QueueEntry& entry : parse_queue_reply(reply)) {
          // An empty payload decodes to nothing: no certificate to look for.
          if (entry.payload.isEmpty()) continue;
          QString fields = DecodeValueW(client.decode_payload(entry.payload));
          // Not a certificate: it stays in the queue.
          if (!fields.isEmpty()) read.certificates.push_back({entry, std::move(fields)});
        }
        return read;
      },
      [this, round = round_](QueueRead read) {
        --in_flight_;
        czytam_z_serwera_ = false;
        // Read for phones the agent has gone on to edit, or after the dialog
        // closed: whatever it found stays queued for a later read.
        if (round != round_) return;
        take_in(read);
      });
}

void ScanSession::take_in(const QueueRead& read) {
  if (read.failed) {
    stop_after_failure();
    if (tell(kConnectionProblemText)) end_after_last_read();
    return;
  }
  TakenEntries& taken = *client_.taken_entries();
  for (const QueueRead::Certificate& certificate : read.certificates) {
    if (taken.contains(certificate.entry)) {
      // Already in a quote, put there by this dialog or an earlier one: the
      // service has not let go of it yet. Asked to again, never taken again.
      send(kDeletePath, delete_command(certificate.entry.id), false, {});
      continue;
    }
    if (!write_certificate_into_quote(certificate.fields, tt_, today())) continue;
    taken.add(certificate.entry);
    // Taken: polling is over, however long the service takes to let go of
    // the entry. One certificate per quote: later scans stay queued for the
    // next one. The dialog ends once the delete is answered, so that the
    // logout never overtakes it.
    timer_.set_enabled(false);
    begin(Phase::taken);
    send(kDeletePath, delete_command(certificate.entry.id), false, [this](const QString&) {
      if (phase_ == Phase::taken) emit close_requested();
    });
    return;
  }
  end_after_last_read();
}

bool ScanSession::can_edit_identifiers() const { return phase_ == Phase::idle || phase_ == Phase::waiting; }

void ScanSession::stop_polling() {
  begin(Phase::editing);
  timer_.set_enabled(false);
}

void ScanSession::restart_with_identifiers() {
  begin(Phase::waiting);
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
  begin(Phase::closed);
  timer_.set_enabled(false);
  emit waiting_dots_running(false);
  if (!client_.configured()) return;
  // Sent whether or not anyone is left to hear the answer.
  platform::HttpWorker::start<bool>(
      this, {},
      [client = client_, ticket = client_.exchange_line()->take_ticket(),
       command = logout_command(id_devs_)](const platform::CancelFlag&, const platform::HttpWorker::Report&) {
        exchange_in_turn(client, ticket, QString::fromLatin1(kLoginPath), command, {});
        return true;
      },
      [](bool) {});
}

}  // namespace scanning
