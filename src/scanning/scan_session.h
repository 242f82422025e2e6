#pragma once
#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "data/memtable/memtable_fwd.h"
#include "platform/http_client.h"
#include "scanning/scanner_service_client.h"

class Options;

namespace scanning {

class PollTimer;

inline constexpr char kConnectionProblemText[] =
    "Wystąpił problem z połączeniem z serwerem. Sprawdź połączenie z internetem i kliknij przycisk \"Odśwież\"";
inline constexpr char kScanFailedText[] = "Odczyt kodu nie powiódł się - spróbuj ponownie!";
inline constexpr char kServiceNotConfiguredText[] =
    "Usługa skanowania nie jest skonfigurowana: brak adresu serwera lub masek kodowania w pliku instalacji.";

// The polling schedule: the first read 1 s after the login, then every 3 s;
// the 61st tick gives up. 199 ms marks a timer stopped by a failure, and the
// next tick turns it back into 3 s.
inline constexpr int kFirstPollInterval = 1000;
inline constexpr int kPollInterval = 3000;
inline constexpr int kStoppedInterval = 199;
inline constexpr int kMaxTicks = 60;

// What the scan dialog does, without its widgets: logs the phones in, polls
// the queue on the timer, takes a scanned certificate into the quote and
// deletes it from the queue, logs the phones out at the end.
//
// Every exchange with the service runs on a worker and its reply comes back
// to the interface thread by a queued call: a silent or flooding service
// never holds the dialog. A queue read is parsed and its payloads decoded on
// the worker too; only the quote is written here. A read in flight keeps
// `czytam_z_serwera`, so ticks meanwhile start none. The exchanges take their
// turns in the client's line, which the whole program shares. Freeing the
// session drops the answers of its login and read, but an exchange that has
// gone out keeps its turn until it has ended at the service (answered,
// failed, or the client's time-out): a service that applies a login when it
// finishes it would otherwise hear the logout first and keep the phone logged
// in. A login or read whose turn had not come yet is not sent at all; a
// delete and the logout always go out. Nothing waits for them: the dialog
// closes at once and the program ends without them.
//
// An entry taken into a quote is recorded program-wide (the client's
// TakenEntries); a later read that still lists it, in this dialog or another,
// deletes it again and never takes it a second time.
//
// A reply is applied only while the dialog is still where it was when the
// exchange was asked for: a login's answer switches polling on only while the
// dialog waits for a scan, never under the identifiers dialog nor after a
// certificate was taken; a read's answer is dropped once the agent went on to
// edit the phones (the entry stays queued for the next read).
//
// The timer is always stopped before a message goes out, so no tick runs
// while a message box is open; a message handler may free the session,
// which the session notices before it goes on.
class ScanSession : public QObject {
  Q_OBJECT
 public:
  ScanSession(ScannerServiceClient client, Options& opc, MemTable& tt, PollTimer& timer, QObject* parent = nullptr);

  // The date a fresh quote takes its production year from; tests fix it.
  std::function<QDate()> today = [] { return QDate::currentDate(); };

  // The service's terms are accepted (option "aztec_skaner_reg" is 1).
  bool terms_accepted() const;
  // The agent has not signed up yet ("aztec_skaner_reg" is 0).
  bool sign_up_needed() const;

  // At creation: nothing read yet; the device filter from the options.
  void FormCreate();
  // At first showing: with the terms accepted, log in and start waiting.
  void FormShow();
  // The device filter from the options "aztec1_" to "aztec6_".
  void build_id_devs();
  // Device login; on success the timer runs (interval and tick count kept),
  // on failure it stops at 199 ms with the waiting indication hidden. `then`
  // hears the outcome once the reply is in. An answer that comes after the
  // agent went on (editing the phones, a certificate taken, the dialog
  // closed) changes nothing and `then` does not hear it.
  void loguj(std::function<void(bool)> then = {});
  void Timer_skanerTimer();
  // One queue read; the first entry the decoder accepts goes into the quote
  // and is deleted from the queue, the others stay for a later read.
  void read_serwer();
  // "Dodaj id. urządzenia" means something only before a certificate was
  // taken and before the dialog gave up or closed.
  bool can_edit_identifiers() const;
  // "Dodaj id. urządzenia": stop polling while the identifiers are edited ...
  void stop_polling();
  // ... then log in with the new filter and poll from tick 1.
  void restart_with_identifiers();
  // However the dialog ends: timer off, indication stopped, devices logged out.
  void FormClose();

  const QString& id_devs() const { return id_devs_; }
  // No exchange of this session is waiting for its reply.
  bool idle() const { return in_flight_ == 0; }
  int tag() const { return tag_; }
  bool czytam_z_serwera() const { return czytam_z_serwera_; }
  // A certificate is in the quote; the dialog ends once its delete is answered.
  bool certificate_taken() const { return phase_ == Phase::taken; }

 signals:
  void information(const QString& text);
  void waiting_label_shown(bool shown);     // "Czekam na zeskanowanie kodu ..."
  void waiting_dots_running(bool running);  // the activity indicator
  void close_requested();

 private:
  enum class Phase {
    idle,       // created; nothing asked of the service yet
    waiting,    // waiting for a scan: a login's answer may switch polling on
    editing,    // the agent edits the phones: nothing switches polling on
    last_read,  // the tick limit passed: the last read goes, then the dialog ends
    taken,      // a certificate is in the quote: its delete goes, then the dialog ends
    closed,
  };
  // Entering a phase that makes the replies asked for before it stale.
  void begin(Phase phase);
  // After the tick limit the dialog ends here, once the last read is answered.
  void end_after_last_read();
  // Stops the timer at the failure interval.
  void stop_after_failure();
  // Emits `information`; false when a handler freed this session meanwhile.
  bool tell(const char* text);
  // Sends one command on a worker; `done` gets the reply here, unless the
  // session is gone by then. `skip_once_gone`: the command is not sent when
  // the session is gone before its turn comes.
  void send(const char* path, const QString& command, bool skip_once_gone, std::function<void(const QString&)> done);
  // The reply of a queue read, taken in.
  struct QueueRead;
  void take_in(const QueueRead& read);

  ScannerServiceClient client_;
  // Raised when the session goes; looked at only before a command goes out.
  platform::CancelFlag gone_;
  int in_flight_ = 0;
  Phase phase_ = Phase::idle;
  // Counts the phase changes that make earlier replies stale; a reply whose
  // round has passed is not applied.
  int round_ = 0;
  Options& opc_;
  MemTable& tt_;
  PollTimer& timer_;
  QString id_devs_;
  int tag_ = 0;
  bool czytam_z_serwera_ = false;
};

}  // namespace scanning
