#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace mapvine {

// Where a history lives: an SQLite file of this computer, or a PostgreSQL
// database a team shares ("postgresql://user:password@host:port/database").
struct HistoryLocation {
  QString sqliteFile;  // used when postgres is empty
  QUrl postgres;

  bool IsShared() const { return !postgres.isEmpty(); }
  // The file, or the server and database, without a password.
  QString Describe() const;
};

// "history.sqlite" in the user's data folder.
HistoryLocation DefaultHistoryLocation();
// A postgresql:// (or postgres://) address, or else a file name. None, with
// `error` set, for an address that names no host or database.
std::optional<HistoryLocation> ParseHistoryLocation(const QString& text, QString& error);

}  // namespace mapvine
