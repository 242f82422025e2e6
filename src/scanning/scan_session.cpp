#include "scanning/scan_session.h"

#include <QPointer>

#include "data/options/options.h"
#include "scanning/certificate_decoder.h"
#include "scanning/certificate_mapping.h"
#include "scanning/poll_timer.h"
#include "scanning/queue_reply.h"
#include "scanning/scan_commands.h"
#include "scanning/scanner_service_client.h"

namespace scanning {

namespace {
bool failed(const QString& reply) { return reply == QLatin1String(kFailureMarker); }
}  // namespace

ScanSession::ScanSession(ScannerServiceClient& client, Options& opc, MemTable& tt, PollTimer& timer, QObject* parent)
    : QObject(parent), client_(client), opc_(opc), tt_(tt), timer_(timer) {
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
  if (!loguj()) return;
  emit waiting_dots_running(true);
  emit waiting_label_shown(true);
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

bool ScanSession::loguj() {
  if (!client_.configured()) {
    stop_after_failure();
    emit waiting_dots_running(false);
    emit waiting_label_shown(false);
    tell(kServiceNotConfiguredText);
    return false;
  }
  const QString reply = client_.send_command(QString::fromLatin1(kLoginPath), login_command(id_devs_));
  if (failed(reply)) {
    stop_after_failure();
    emit waiting_dots_running(false);
    emit waiting_label_shown(false);
    tell(kConnectionProblemText);
    return false;
  }
  timer_.set_enabled(true);
  return true;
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
  const QString reply = client_.send_command(QString::fromLatin1(kReadPath), read_command(id_devs_));
  if (failed(reply)) {
    stop_after_failure();
    czytam_z_serwera_ = false;
    tell(kConnectionProblemText);
    return;
  }
  bool taken = false;
  for (const QueueEntry& entry : parse_queue_reply(reply)) {
    const QString fields = DecodeValueW(client_.decode_payload(entry.payload));
    // Not a certificate: it stays in the queue.
    if (fields.isEmpty()) continue;
    if (!write_certificate_into_quote(fields, tt_, today())) continue;
    client_.send_command(QString::fromLatin1(kDeletePath), delete_command(entry.id));
    taken = true;
    // One certificate per quote: later scans stay queued for the next one.
    break;
  }
  czytam_z_serwera_ = false;
  if (taken) emit close_requested();
}

void ScanSession::stop_polling() { timer_.set_enabled(false); }

void ScanSession::restart_with_identifiers() {
  build_id_devs();
  QPointer<ScanSession> alive(this);
  loguj();
  // After a failed login polling starts all the same and retries at the
  // first tick; without a configured service there is nothing to retry.
  if (!alive || !client_.configured() || id_devs_.isEmpty()) return;
  tag_ = 1;
  timer_.set_enabled(true);
  emit waiting_label_shown(true);
  emit waiting_dots_running(true);
}

void ScanSession::FormClose() {
  timer_.set_enabled(false);
  emit waiting_dots_running(false);
  client_.send_command(QString::fromLatin1(kLoginPath), logout_command(id_devs_));
}

}  // namespace scanning
