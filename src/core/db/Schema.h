#pragma once
#include <QString>

// The empty database: every table, column and index the program uses, the one
// row of `System` at the current version, and the rows the program cannot do
// without (the administrator and its rights level, the built-in fee levels and
// business fee items). The tool that writes a new tvdata.Dat and every test
// database are made by this one function, so they cannot drift apart.

// The version an empty database is created at; ConnectDb upgrades older files to it.
inline constexpr const char* kDbVersion = "7.63";

// Writes a new database file at `path`, keyed with `password`. The tables and
// rows go in as one transaction: on any failure the new file is removed again,
// so there is never a half-made database. An existing file is refused
// (DaoError 3204) and left untouched. Throws dao::DaoError.
void CreateEmptyDatabase(const QString& path, const QString& password);
