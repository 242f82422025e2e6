#pragma once
#include <QString>

class Options;

// The four commands of the scanner service and the device filter they carry.
namespace scanning {

// Endpoints of the service.
inline constexpr char kLoginPath[] = "/aztec/aztec_login.php";  // device login and logout
inline constexpr char kReadPath[] = "/aztec/aztec3.php";        // queue read
inline constexpr char kDeletePath[] = "/aztec/aztec4.php";      // queue delete

// What an exchange that did not take place reads as (a reply of exactly this
// text reads the same).
inline constexpr char kFailureMarker[] = "!";

// The options that hold the phones' identifiers: "aztec1_" to "aztec6_".
inline constexpr int kDeviceSlots = 6;
QString device_option_name(int slot);

// Only identifiers of ASCII letters and digits go to the service: the filter
// is spliced into the service's own query and the command is split at "|",
// so an apostrophe or a "|" in an identifier must never reach it.
bool is_acceptable_device_id(const QString& id);

// `id_devs`: one term "(id_dev='<id>')" per filled and acceptable slot, in
// slot order, joined by " OR "; empty when there is none.
QString build_id_devs(const Options& opc);

QString login_command(const QString& id_devs);    // "in|<filter>|"
QString logout_command(const QString& id_devs);   // "out|<filter>|"
QString read_command(const QString& id_devs);     // "read|<filter>|"
QString delete_command(const QString& queue_id);  // "del|<id>|"

}  // namespace scanning
