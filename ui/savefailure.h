#pragma once

#include <QString>

#include <filesystem>
#include <system_error>

class QWidget;

// A short Japanese message saying that the settings could not be saved, naming the file (unless
// there is none: SettingsError::NoPlaceForSettings) and why. The reasons a save can meet are the
// program's own words; only an error it does not know is told in the system's.
QString SaveFailureText(const std::filesystem::path &file, std::error_code error);

// Tells the user, without blocking the caller; the message box deletes itself when closed.
void ShowSaveFailure(QWidget *parent, const std::filesystem::path &file, std::error_code error);
