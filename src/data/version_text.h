#pragma once
#include <QString>

// The release date shown beside the version: 12 November 2019 as a day serial.
inline constexpr double kReleaseDateSerial = 43781;

// "v. " + version + " " + the release date as yyyy-mm-dd.
QString version_text(const QString& version, double release_date_serial);
